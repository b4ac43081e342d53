#pragma once

#include <QString>

// File helpers of the windows; documents themselves are read and written by Document.
namespace documents {

// True when a normal file of exactly this name exists: not a folder, not hidden. "*" and "?"
// are ordinary characters of the name.
bool IsFile(const QString& filename);

// True when the regular expression Mask matches somewhere in ToTest (case-sensitive). A pattern
// that is not a valid regular expression matches nothing.
bool REtest(const QString& ToTest, const QString& Mask);

}  // namespace documents
