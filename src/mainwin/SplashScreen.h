#pragma once

#include <QWidget>

class QLabel;

// The start-up window: the program's name and version above, the step start-up is working on
// below. Made, it fills both lines and shows itself. It does not stay on top: the messages of
// start-up (a recovery copy offered, a document that cannot be read) show above it.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

    // Shows `newText` as the current step and repaints at once, so the step stays visible
    // while start-up works without returning to the event loop.
    void setStep(const QString& newText);
    QString step() const;
    void setAppText(const QString& text);
    QString appText() const;

    static QString versionText();

private:
    // Grown to its texts, the splash stays in the middle of the screen.
    void centreOnScreen();

    QLabel* appLine_;
    QLabel* stepLine_;
};
