/*
 * Builds the window that displays search results and brings it forward on request. The caller
 * writes the text into txtFound, then calls showList(); closing only hides the window, so its text
 * and position last until the next search.
 */
#include "platform/ui/DialogLook.h"
#include "find/MatchList.h"

#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

MatchList::MatchList()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmREfound"));
    setWindowTitle(QStringLiteral("Результаты поиска"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(ui::dialogFont(9.75));

    txtFound = new QPlainTextEdit(this);
    txtFound->setObjectName(QStringLiteral("txtFound"));
    txtFound->setReadOnly(true);
    // Comes after setReadOnly(), which sets interaction flags of its own; the keyboard flag allows
    // selecting without the mouse.
    txtFound->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtFound->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtFound->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFound->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The list always fills the client area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtFound);

    resize(twipsToPixels(7020, this), twipsToPixels(3405, this));
}

void MatchList::showList() {
    if (!placed_) {
        // Set even when there is no screen, so centring is tried only once.
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    show();
    raise();
    activateWindow();
}
