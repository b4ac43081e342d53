#include "listening/SignalLines.h"

#include "platform/ui/Announcement.h"
#include "platform/ui/pane/TextPane.h"
#include "sound/listen/Callsigns.h"
#include "sound/listen/SignalSpots.h"

#include <QDateTime>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The words of a line that a blank has ended (its last word may still grow).
QStringList endedWords(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && !line[end - 1].isSpace()) --end;
    return line.left(end).split(u' ', Qt::SkipEmptyParts);
}

// As wide as a row needs, so that the panes keep most of a small screen.
class SpotTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        const int width = metrics.horizontalAdvance(QStringLiteral("00:00:00 1000 Hz DL1ABC")) + 4 * metrics.averageCharWidth() +
                          2 * frameWidth() + verticalScrollBar()->sizeHint().width();
        return {width, QTreeWidget::sizeHint().height()};
    }
};

}  // namespace

SpotList::SpotList(QWidget* window, std::function<QString(const char*, const QString&)> text) : QObject(window), text_(std::move(text)) {
    dock_ = new QDockWidget(window);
    dock_->setObjectName(QStringLiteral("dckSpots"));
    dock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    caption_ = new QLabel(dock_);
    caption_->setObjectName(QStringLiteral("lblSpots"));
    caption_->setContentsMargins(4, 2, 4, 2);
    dock_->setTitleBarWidget(caption_);
    list_ = new SpotTree(dock_);
    list_->setObjectName(QStringLiteral("lstSpots"));
    list_->setColumnCount(3);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    caption_->setBuddy(list_);
    dock_->setWidget(list_);
    dock_->hide();
    showTexts();
}

void SpotList::showTexts() {
    if (caption_->text().isEmpty()) caption_->setText(text_("lblSpots", QStringLiteral("&Callsigns heard:")));
    if (list_->accessibleName().isEmpty()) {
        list_->setAccessibleName(text_("lstSpots", QStringLiteral("Callsigns heard: the time (UTC), the pitch and the callsign")));
    }
    dock_->setWindowTitle(QString(caption_->text()).remove(u'&').remove(u':'));
    list_->setHeaderLabels({text_("SpotTime", QStringLiteral("UTC")), text_("SpotPitch", QStringLiteral("Pitch")),
                            text_("SpotCall", QStringLiteral("Callsign"))});
}

int SpotList::count() const { return list_->topLevelItemCount(); }

void SpotList::add(const QTime& utc, double hz, const QString& call) {
    const QString pitch = text_("SpotPitchValue", QStringLiteral("$ Hz")).replace(u'$', QString::number(listen::shownPitch(hz)));
    // The list follows what comes while its last row is the one chosen (or none is).
    const bool following = !list_->currentItem() || list_->currentItem() == list_->topLevelItem(count() - 1);
    auto* item = new QTreeWidgetItem(list_, {utc.toString(QStringLiteral("HH:mm:ss")), pitch, call});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    if (following) {
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    }
    ui::announce(list_, count() - 1, call + QStringLiteral(", ") + pitch);
}

SignalLines::SignalLines(ui::TextPane* morsePane, std::function<ui::TextPane*()> textPane, QString pitchLabel, SpotList& spots)
    : pane_(morsePane), textPane_(std::move(textPane)), pitchLabel_(std::move(pitchLabel)), spots_(spots) {}

void SignalLines::take(const std::vector<listen::SignalNews>& news, const std::function<void(const std::function<void()>&)>& write) {
    for (const listen::SignalNews& n : news) {
        if (!pane_) return;
        Line& line = lines_[n.line];
        switch (n.kind) {
        case listen::SignalNews::Kind::Started:
            write([&] { startLine(line, n.hz); });
            break;
        case listen::SignalNews::Kind::Read:
            write([&] { append(line, n.morse); });
            pickCallsigns(line, n.hz);
            break;
        case listen::SignalNews::Kind::Ended:
            lines_.erase(n.line);
            break;
        }
    }
}

// A new line at the end of the pane, begun with the pitch and a word gap.
void SignalLines::startLine(Line& line, double hz) {
    QTextCursor end(pane_->document());
    end.movePosition(QTextCursor::End);
    const bool caretAtEnd = pane_->textCursor().atEnd();
    if (!end.block().text().isEmpty()) end.insertBlock();
    end.insertText(QString(pitchLabel_).replace(u'$', QString::number(listen::shownPitch(hz))) + QStringLiteral("       "));
    line.block = end.block();
    line.told.clear();
    if (caretAtEnd) pane_->setTextCursor(end);
}

void SignalLines::append(Line& line, const QString& morse) {
    if (!line.block.isValid() || line.block.document() != pane_->document()) {
        QTextCursor end(pane_->document());
        end.movePosition(QTextCursor::End);
        if (!end.block().text().isEmpty()) end.insertBlock();
        line.block = end.block();
    }
    QTextCursor at(line.block);
    at.movePosition(QTextCursor::EndOfBlock);
    const bool caretHere = pane_->textCursor().position() == at.position() && !pane_->textCursor().hasSelection();
    at.insertText(morse);
    if (caretHere) {
        pane_->setTextCursor(at);
        pane_->ensureCursorVisible();
    }
}

// The text pane's line beside the signal's line holds its text: the callsigns its ended words
// hold that this line has not told yet.
void SignalLines::pickCallsigns(Line& line, double hz) {
    ui::TextPane* text = textPane_ ? textPane_() : nullptr;
    if (!text || !line.block.isValid()) return;
    const QTextBlock beside = text->document()->findBlockByNumber(line.block.blockNumber());
    if (!beside.isValid()) return;
    for (const QString& word : endedWords(beside.text())) {
        if (!listen::isCallsign(word) || line.told.contains(word)) continue;
        line.told.push_back(word);
        spots_.add(QDateTime::currentDateTimeUtc().time(), hz, word);
    }
}
