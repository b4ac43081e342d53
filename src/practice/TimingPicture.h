#pragma once

#include "practice/KeyedTiming.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

// The timing picture: a row for each keyed character, its marks and gaps as keyed on one bar
// line and the ideal ones below it, on a time line with a tick mark at each ideal dot. The
// colours come from the palette: the keyed marks in its text colour, the ideal ones in its
// highlight (made to stand out on the background), the ticks between the two.
class TimingPicture : public QWidget {
    Q_OBJECT
public:
    explicit TimingPicture(QWidget* parent = nullptr);

    void setRun(QList<practice::CharacterTiming> characters, double idealDotMicroseconds);
    const QList<practice::CharacterTiming>& characters() const { return characters_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {160, 40}; }

    // Where the `index`th keyed (or ideal) stretch of a row is drawn.
    QRect stretchRect(int row, int index, bool ideal) const;
    QColor background() const;
    QColor keyedColour() const;
    QColor idealColour() const;
    QColor tickColour() const;

    static constexpr int PixelsPerDot = 12;
    // A gap drawn longer than this many dots is cut short (its length is in the numbers).
    static constexpr double LongestDrawnGap = 10;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int labelWidth() const;
    int rowHeight() const;
    int barHeight() const;
    int rowTop(int row) const;
    double drawnLength(const practice::TimedStretch& stretch) const;
    double pixelsFor(double microseconds) const;

    QList<practice::CharacterTiming> characters_;
    double dot_ = 60'000;
};
