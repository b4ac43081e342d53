#pragma once

#include <QString>

#include <functional>

namespace localization {

// Qt's own texts (the buttons of message boxes, the file and print dialogs) in the interface
// language: qtbase_<code>.qm of Qt's translations folder (Debian's qt6-translations-l10n)
// takes the place of the one installed before. A language Qt has no translation for leaves
// Qt's English. True when a translation is installed.
bool useQtTranslations(const QString& languageCode);

// The texts of Qt that its translations leave in English (the file dialog's "Folder" and other
// kinds of entries), taken from section [QtTexts] of the language file through `lookup` (key and
// section to text, "" when missing): each key is "<Qt context>.<Qt's English text>". They are
// looked up once here; the translator asked first, it answers only these and hands every other
// text on to Qt's translation.
using QtTextLookup = std::function<QString(const QString& key, const QString& section)>;
void useOwnQtTexts(const QtTextLookup& lookup);

// Dates and numbers the program writes (Edit > Insert Date and Time) in the ways of the
// interface language: the default QLocale becomes that language's, whatever the system's is. A
// code Qt knows no language for leaves the system's locale.
void useLocaleOf(const QString& languageCode);

}  // namespace localization
