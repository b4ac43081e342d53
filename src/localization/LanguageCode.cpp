#include "localization/LanguageCode.h"

#include "platform/profile/Profile.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace localization {

bool IsSafeLanguageCode(const QString& code) {
    return !code.contains(u'/') && !code.contains(u'\\') && !code.contains(QStringLiteral(".."));
}

QStringList InstalledLanguages(const QString& programFolder) {
    const QDir folder(programFolder);
    QStringList codes;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString code = file.fileName().chopped(4);
        if (code.isEmpty() || !IsSafeLanguageCode(code)) continue;
        QString title;
        profile::getPrivateProfileString(QStringLiteral("frmMain"), QStringLiteral("Title"), {}, title, 255, file.filePath());
        if (!title.isEmpty()) codes.append(code);
    }
    return codes;
}

bool IsPlainLanguageCode(const QString& code) {
    if (code.isEmpty() || code.size() > 16) return false;
    return std::all_of(code.begin(), code.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    });
}

namespace {

bool isInstalled(const QString& code, const QString& programFolder) {
    return IsPlainLanguageCode(code) && QFileInfo(QDir(programFolder).filePath(code + QStringLiteral(".ini"))).isFile();
}

}  // namespace

QString StoredLanguage(const SettingsStore& store, const QString& programFolder) {
    const QString code = store.read(keys::section::Settings, keys::UIlanguage, keys::DefaultLanguage);
    return isInstalled(code, programFolder) ? code : keys::DefaultLanguage;
}

std::optional<QString> UnusableStoredLanguage(const SettingsStore& store, const QString& programFolder) {
    const QString code = store.read(keys::section::Settings, keys::UIlanguage, keys::LanguageNotStored);
    if (code == keys::LanguageNotStored || isInstalled(code, programFolder)) return std::nullopt;
    return code;
}

}  // namespace localization
