/*
 * Lists the language codes found in a folder by reading each ".ini" file's title, and holds the
 * check that keeps a code a plain file name.
 */
#include "localization/LanguageCode.h"

#include "platform/profile/Profile.h"

#include <QDir>
#include <QFileInfo>

namespace localization {

bool IsSafeLanguageCode(const QString& code) {
    return !code.contains(u'/') && !code.contains(u'\\') && !code.contains(QStringLiteral(".."));
}

QStringList InstalledLanguages(const QString& programFolder) {
    const QDir folder(programFolder);
    QStringList codes;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Cuts off the four characters of ".ini", so "de.ini" gives "de"; a name with nothing
        // before them is skipped.
        const QString code = file.fileName().chopped(4);
        if (code.isEmpty() || !IsSafeLanguageCode(code)) continue;
        QString title;
        profile::getPrivateProfileString(QStringLiteral("frmMain"), QStringLiteral("Title"), {}, title, 255, file.filePath());
        if (!title.isEmpty()) codes.append(code);
    }
    return codes;
}

}  // namespace localization
