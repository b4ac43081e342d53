#pragma once

#include "platform/ui/WrappedLines.h"

class QLabel;
namespace ui {
class TextPane;
}
class QWidget;

namespace panewidgets {

// A pane of the main window, named `name` for the language files: its document wraps at
// `wrapPlaces`, Tab moves the focus on, its selection stays visible without the focus, and
// what it copies or drags carries plain spaces.
ui::TextPane* makePane(QWidget* parent, const char* name, ui::WrapPlaces wrapPlaces);

// A small caption in the pane's upper right corner: which pane is the text, which the Morse.
QLabel* makeCaption(ui::TextPane* pane, const char* name);

}  // namespace panewidgets
