#pragma once

#include "keyer/KeyTime.h"
#include "practice/KeyedTiming.h"
#include "practice/TimingFigures.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;
class TimingPicture;
namespace ui {
class WindowHost;
}

// The timing of a keyed run: the picture of every character's marks and gaps against the ideal
// at the speed the key heard, the figures under it, and the picture (PNG) or the numbers (CSV)
// saved to a file. Made once for a window and shown again for each run.
class TimingDialog : public QDialog {
    Q_OBJECT
public:
    // The timing window of `owner` (made on the first call), showing `transitions`, shown and
    // brought to the front.
    static TimingDialog* showFor(ui::WindowHost& host, QWidget* owner, const QList<keyer::KeyTransition>& transitions,
                                 double heardDotMicroseconds, const practice::Reading& reading = {});

    TimingDialog(ui::WindowHost& host, QWidget* parent);

    // The key's transitions of the run, the dot the key heard, and what a character's notation
    // reads as.
    void setRun(const QList<keyer::KeyTransition>& transitions, double heardDotMicroseconds,
                const practice::Reading& reading = {});
    const practice::TimingFigures& figures() const { return figures_; }
    // The figures as the window tells them, a line each.
    QString summary() const;
    bool exportPicture();
    bool exportNumbers();
    void translate();

    TimingPicture* picture = nullptr;
    QLabel* lblSummary = nullptr;
    QPushButton* cmdExportPng = nullptr;
    QPushButton* cmdExportCsv = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    QString text(const char* key, const QString& builtIn) const;
    QString percent(double variation) const;
    bool save(const char* titleKey, const QString& title, const QString& filter, const QString& suffix,
              const QByteArray& bytes);

    ui::WindowHost& host_;
    QScrollArea* scroll_ = nullptr;
    practice::TimingFigures figures_;
    QList<practice::CharacterTiming> characters_;
    double idealDot_ = 0;
};
