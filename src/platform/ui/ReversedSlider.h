#pragma once

class QAbstractSlider;

namespace ui {

// A slider or scroll bar whose value counts downwards from `sum` (the top of a vertical bar is
// the most): screen readers read and set `sum - value`, the number the bar stands for, and
// take it as a spin button. Call it right after the slider is made: Qt makes a slider's
// interface at its first change already.
void readReversed(QAbstractSlider* slider, int sum);

}  // namespace ui
