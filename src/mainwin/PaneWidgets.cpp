#include "mainwin/PaneWidgets.h"

#include "engine/MorseForms.h"
#include "platform/ui/DialogLook.h"
#include "platform/ui/PaneFont.h"
#include "platform/ui/pane/TextPane.h"

#include <QLabel>
#include <QMimeData>
#include <QTextDocumentFragment>

namespace {

QFont paneDesignFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(11.25);
    return ui::paneFont(font);
}

// A pane whose copies to the clipboard and drags carry plain spaces: the Morse pane keeps its
// lines from breaking inside a word with no-break spaces, which are the program's own.
class Pane : public ui::TextPane {
public:
    using ui::TextPane::TextPane;

protected:
    QMimeData* createMimeDataFromSelection() const override {
        auto* mime = new QMimeData;
        mime->setText(engine::morse::plainSpaces(textCursor().selection().toPlainText()));
        return mime;
    }
};

}  // namespace

namespace panewidgets {

ui::TextPane* makePane(QWidget* parent, const char* name, ui::WrapPlaces wrapPlaces) {
    auto* pane = new Pane(parent);
    pane->setObjectName(QString::fromLatin1(name));
    // Wrapped lines start at the gaps of the Morse, not wherever the Unicode rules would break.
    pane->setWrapPlaces(std::move(wrapPlaces));
    pane->setLineWrapMode(ui::TextPane::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setFont(paneDesignFont());
    // A tab is no Morse: Tab and Shift+Tab move the focus on and back, as in a form.
    pane->setTabChangesFocus(true);
    // The selection stays visible when the pane loses the focus.
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    pane->setPalette(palette);
    return pane;
}

// Small captions in the panes' upper right corners: which one is the text, which the Morse.
QLabel* makeCaption(ui::TextPane* pane, const char* name) {
    auto* label = new QLabel(pane);
    label->setObjectName(QString::fromLatin1(name));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = ui::dialogFont(7.5);
    font.setItalic(true);
    label->setFont(font);
    return label;
}

}  // namespace panewidgets
