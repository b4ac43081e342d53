#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class SettingsStore;

namespace localization {

// A language code names a file in the program folder and nothing else: a code with a path
// separator ("/" or "\") or ".." is no language, whatever lies at the path it would lead to.
bool isSafeLanguageCode(const QString& code);

// The codes of the language files in `programFolder`, in alphabetical order: the names of its
// ".ini" files that hold the main window's title, without ".ini".
QStringList installedLanguages(const QString& programFolder);

// A code as a language file's name can be: 1 to 16 ASCII letters, digits, "-" or "_".
bool isPlainLanguageCode(const QString& code);

// The interface language as the settings give it: the stored code when it is a plain code whose
// language file is in `programFolder`, else (nothing stored, or a code such as "../../etc",
// "xx" or "") the default language "en", as if nothing were stored.
QString storedLanguage(const SettingsStore& store, const QString& programFolder);

// The stored code that storedLanguage passes over; nothing when none is stored or it is used.
std::optional<QString> unusableStoredLanguage(const SettingsStore& store, const QString& programFolder);

}  // namespace localization
