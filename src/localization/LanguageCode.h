#pragma once

#include <QString>
#include <QStringList>

namespace localization {

// A language code names a file in the program folder and nothing else: a code with a path
// separator ("/" or "\") or ".." is no language, whatever lies at the path it would lead to.
bool IsSafeLanguageCode(const QString& code);

// The codes of the language files in `programFolder`, in alphabetical order: the names of its
// ".ini" files that hold the main window's title, without ".ini".
QStringList InstalledLanguages(const QString& programFolder);

}  // namespace localization
