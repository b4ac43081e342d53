#pragma once

#include <QString>

// File helpers of the windows; documents themselves are read and written by Document.
namespace documents {

// True when a normal file of exactly this name exists: not a folder, not hidden. "*" and "?"
// are ordinary characters of the name.
bool isFile(const QString& filename);

// True when the regular expression `pattern` matches somewhere in `text` (case-sensitive). A
// pattern that is not a valid regular expression matches nothing.
bool matchesSomewhere(const QString& text, const QString& pattern);

}  // namespace documents
