#pragma once

#include <QString>

#include <memory>
#include <optional>

class SettingsStore;

namespace localization {

// Interface texts: each lookup reads the language setting afresh and asks the program's one
// RWIni component object for the text in that language's file in the program folder.
class UiStrings {
public:
    UiStrings(QString programFolder, SettingsStore& settings);
    ~UiStrings();
    UiStrings(const UiStrings&) = delete;
    UiStrings& operator=(const UiStrings&) = delete;

    // Creates the component object, once. When the class is not registered for the user (or
    // its library is gone) and the program folder holds the Ini library, registers that one
    // first, as the installer would. Returns the message for the user when the object cannot
    // be created (no library to register, or one that cannot be loaded or refuses).
    std::optional<QString> createIni();

    // The file of language `code`: the program folder, the code and ".ini".
    QString languageFile(const QString& code) const;

    // The text of `key` in `section` of the current language (see storedLanguage: a stored code
    // that is no installed language reads the default language's file), "" when the file, the
    // section or the key is missing. Throws RaisedError 429 when the object cannot be made.
    QString text(const QString& key, const QString& section);

private:
    struct Ini;
    QString programFolder_;
    SettingsStore& settings_;
    std::unique_ptr<Ini> UiIni;
};

}  // namespace localization
