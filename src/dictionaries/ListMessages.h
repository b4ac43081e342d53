#pragma once

#include "dictionaries/DicList.h"

#include <QString>

namespace ui {
class WindowHost;
}

namespace diclist {

// What a dictionary window tells the user when a change of the list failed: the text the
// language file has for it in the window's `section` ("$" filled in), else the list's own words.
QString failureText(ui::WindowHost& host, const Failure& failure, const QString& section);

}  // namespace diclist
