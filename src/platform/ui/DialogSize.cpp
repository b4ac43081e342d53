#include "platform/ui/DialogSize.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace ui {

namespace {
// A title bar and a frame, and a panel of the desktop, as a 640x480 screen leaves them.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 64;
}  // namespace

QSize roomForDialogs(const QWidget* dialog) {
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const QSize smallScreen(640, 480);
    const QSize available = screen ? screen->availableGeometry().size().boundedTo(smallScreen) : smallScreen;
    return available - QSize(FrameWidth, FrameHeight);
}

void makeResizable(QDialog* dialog, QSize design) {
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint);
    dialog->setSizeGripEnabled(true);
    const QSize least = dialog->minimumSizeHint().boundedTo(roomForDialogs(dialog));
    dialog->setMinimumSize(least);
    dialog->resize(dialog->sizeHint().expandedTo(design).boundedTo(roomForDialogs(dialog)).expandedTo(least));
}

}  // namespace ui
