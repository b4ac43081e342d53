#include "platform/ui/DialogLook.h"
#include "find/MatchList.h"
#include "platform/ui/pane/TextPane.h"

#include "platform/ui/Twips.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/HelpKey.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace find {

void selectInPane(ui::TextPane* pane, qsizetype position, qsizetype length) {
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(int(position));
    cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
}

}  // namespace find

MatchList::MatchList(ui::WindowHost& host)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      host_(host) {
    ui::addHelpKey(this, host, QStringLiteral("find.html#regexp"));
    setObjectName(QStringLiteral("frmREfound"));
    setWindowTitle(QStringLiteral("Результаты поиска"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(ui::dialogFont(9.75));

    txtFound = new QPlainTextEdit(this);
    txtFound->setObjectName(QStringLiteral("txtFound"));
    txtFound->setReadOnly(true);
    txtFound->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtFound->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtFound->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFound->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFound->viewport()->installEventFilter(this);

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

void MatchList::setMatches(ui::TextPane* pane, const QList<find::Match>& matches) {
    pane_ = pane;
    matches_ = matches;
    firstLines_ = find::firstLinesOf(matches);
}

void MatchList::selectMatch(int index) {
    if (index < 0 || index >= matches_.size()) return;
    const find::Match& match = matches_[index];
    if (!pane_ || pane_->toPlainText().mid(match.position, match.value.size()) != match.value) {
        host_.services().messages->inform(this, ui::textOrEmpty(host_, QStringLiteral("REF_Changed"), QStringLiteral("frmFindR")),
                                          ui::MsgIcon::Information);
        return;
    }
    find::selectInPane(pane_, match.position, match.value.size());
}

// The first line is the title; then each match takes its own lines.
bool MatchList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFound->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !matches_.isEmpty()) {
            const int line = txtFound->cursorForPosition(mouse->position().toPoint()).blockNumber();
            selectMatch(find::matchOnLine(firstLines_, line));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
