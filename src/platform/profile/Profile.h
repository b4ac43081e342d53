#pragma once

#include <QString>

#include <optional>

// INI profile functions: the program's equivalents of GetPrivateProfileString and
// WritePrivateProfileString.
//
// A file is made of sections ("[name]") followed by "key=value" lines. Section and key names
// match without regard to letter case, white space around names and values is ignored, a value
// in matching single or double quotes is taken without them, and lines starting with ";" are
// comments. When a section or key occurs more than once, the first one counts.
namespace profile {

// Looks up `key` in `section` of `fileName` and puts the value, or `defaultValue` when the file,
// the section or the key is missing, into `returned`, cut to `size - 1` characters (UTF-16 code
// units, as a buffer of `size` characters would hold). Returns the number of characters put.
qsizetype getPrivateProfileString(const QString& section, const QString& key,
                                  const QString& defaultValue, QString& returned, qsizetype size,
                                  const QString& fileName);

struct WriteOutcome {
    bool ok = false;
    QString error;         // why nothing was written, when !ok
    bool changed = false;  // whether the file was written (a deletion may find nothing to delete)
};

// Sets `key` in `section` of `fileName` to `value`, creating the file, the section or the key as
// needed. Without a value the key is deleted; without a key the whole section is deleted.
// Every other line stays as it was; the lines written end in CR LF. The file is written
// atomically and keeps its encoding when every character fits it.
WriteOutcome writePrivateProfileString(const QString& section, const std::optional<QString>& key,
                                       const std::optional<QString>& value,
                                       const QString& fileName);

inline WriteOutcome deletePrivateProfileKey(const QString& section, const QString& key,
                                            const QString& fileName) {
    return writePrivateProfileString(section, key, std::nullopt, fileName);
}

inline WriteOutcome deletePrivateProfileSection(const QString& section, const QString& fileName) {
    return writePrivateProfileString(section, std::nullopt, std::nullopt, fileName);
}

}  // namespace profile
