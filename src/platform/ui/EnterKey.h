#pragma once

class QAbstractButton;

namespace ui {

// Enter on the focused `button` presses it, as it presses a focused push button of a dialog;
// a tool button or a check box otherwise takes only the space bar and hands Enter to the
// dialog's default button.
void pressOnEnter(QAbstractButton* button);

}  // namespace ui
