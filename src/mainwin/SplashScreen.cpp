#include "mainwin/SplashScreen.h"

#include "platform/ui/Twips.h"
#include "platform/Version.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& designText, const QFont& font) {
    auto* label = new QLabel(designText, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QFont courier(double points, bool bold, bool italic) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

QString SplashScreen::versionText() { return version::text(); }

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    appLine_ = makeLabel(this, "lblApp", QStringLiteral("Заголовок"), courier(14.25, true, false));
    stepLine_ = makeLabel(this, "lblStep", QStringLiteral("Состояние"), courier(9.75, false, true));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(appLine_, 2);
    layout->addWidget(stepLine_, 1);

    resize(twipsToPixels(8535, this), twipsToPixels(1080, this));
    setAppText(QStringLiteral("TAPPOGRAPH, a Morse code workbench by the Tappograph team\nVersion %1. Программа загружается...")
                   .arg(versionText()));
    setStep(QStringLiteral("Подождите!"));
    show();
}

void SplashScreen::setStep(const QString& newText) {
    stepLine_->setText(newText);
    if (isVisible()) repaint();
}

QString SplashScreen::step() const { return stepLine_->text(); }

void SplashScreen::setAppText(const QString& text) {
    appLine_->setText(text);
    resize(size().expandedTo(sizeHint()));
    centreOnScreen();
}

void SplashScreen::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window stays where it is.
    if (!screen) return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

QString SplashScreen::appText() const { return appLine_->text(); }
