#pragma once

#include <QPlainTextDocumentLayout>

#include <functional>
#include <vector>

class QTextLayout;

// Wrapping a text at the places its own reader allows (the gaps of Morse) instead of at every
// break the Unicode rules allow: those break after a hyphen-minus, inside a character of Morse.
namespace ui {

// A place where a wrapped line may start; lines start at the `preferred` places where they can.
struct WrapPlace {
    qsizetype position = 0;
    bool preferred = false;
};
// The wrap places of one line of text (a block), in order.
using WrapPlaces = std::function<std::vector<WrapPlace>(QStringView line)>;

// Lays out `layout` of `text` (its options set, not begun) in lines `width` wide from `origin`,
// each line starting at one of `places` or, where a line holds none, where it is full. Returns
// the height of the lines.
qreal layOutWrapped(QTextLayout& layout, QStringView text, const std::vector<WrapPlace>& places, qreal width,
                    QPointF origin, bool leadingIncluded);

// The layout of a plain text edit's document whose wrapped lines start only at `places`. It lays
// out as the plain text layout does and moves the line ends of a wrapped block to its places;
// the document's text stays as it is.
class PlacedWrapLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    PlacedWrapLayout(QTextDocument* document, WrapPlaces places);

    QRectF blockBoundingRect(const QTextBlock& block) const override;
    // Lines wrap where the plain text layout breaks them from now on: for an owner of the places
    // that is going away while its panes still lay out.
    void forgetPlaces();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    bool wrapsAtPlaces(const QTextBlock& block, const std::vector<WrapPlace>& places) const;
    void rewrap(const QTextBlock& block);

    WrapPlaces places_;
};

}  // namespace ui
