#pragma once

#include <QString>

namespace localization {

// Qt's own texts (the buttons of message boxes, the file and print dialogs) in the interface
// language: qtbase_<code>.qm of Qt's translations folder (Debian's qt6-translations-l10n)
// takes the place of the one installed before. A language Qt has no translation for leaves
// Qt's English. True when a translation is installed.
bool useQtTranslations(const QString& languageCode);

}  // namespace localization
