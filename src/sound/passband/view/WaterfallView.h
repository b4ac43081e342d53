#pragma once

#include "sound/passband/PassbandAnalyser.h"

#include <QImage>
#include <QWidget>

#include <deque>
#include <optional>

namespace passband {

// The passband from 200 to 2,000 Hz as a waterfall: each row of the spectrum a line, the newest
// at the top under a scale of the frequencies, loud bands in the palette's text colour over its
// base colour through its highlight. The tracked tone is marked on the scale and by a line down
// the picture, the filter around it by two dashed lines. A click chooses the tone under the
// pointer; with the focus, Left and Right move the tone chosen by 10 Hz (with Shift by 50 Hz).
class WaterfallView : public QWidget {
    Q_OBJECT

public:
    static constexpr double LowestHz = PassbandAnalyser::LowestHz;
    static constexpr double HighestHz = PassbandAnalyser::HighestHz;
    static constexpr double StepHz = 10;
    static constexpr double LargeStepHz = 50;

    explicit WaterfallView(QWidget* parent = nullptr);

    void clear();
    void addRow(const SpectrumRow& row);
    void setTrackedTone(std::optional<double> hz);
    std::optional<double> trackedTone() const { return tracked_; }
    void setFilterWidth(double hz);
    std::size_t rows() const { return rows_.size(); }

    // Where a frequency lies across the picture, and the other way round.
    double hzAt(double x) const;
    double xOf(double hz) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void toneChosen(double hz);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int scaleHeight() const;
    QRect pictureArea() const;
    QImage picture(const QRect& area) const;
    void paintScale(class QPainter& painter) const;
    void choose(double hz);

    std::deque<SpectrumRow> rows_;  // newest first
    std::optional<double> tracked_;
    double filterHz_ = 0;
};

}  // namespace passband
