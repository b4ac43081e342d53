#include "localization/LanguageCode.h"

#include "platform/profile/Profile.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace localization {

bool isSafeLanguageCode(const QString& code) {
    return !code.contains(u'/') && !code.contains(u'\\') && !code.contains(QStringLiteral(".."));
}

QStringList installedLanguages(const QString& programFolder) {
    const QDir folder(programFolder);
    QStringList codes;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString code = file.fileName().chopped(4);
        if (code.isEmpty() || !isSafeLanguageCode(code)) continue;
        QString title;
        profile::getPrivateProfileString(QStringLiteral("frmMain"), QStringLiteral("Title"), {}, title, 255, file.filePath());
        if (!title.isEmpty()) codes.append(code);
    }
    return codes;
}

bool isPlainLanguageCode(const QString& code) {
    if (code.isEmpty() || code.size() > 16) return false;
    return std::all_of(code.begin(), code.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    });
}

namespace {

bool isInstalled(const QString& code, const QString& programFolder) {
    return isPlainLanguageCode(code) && QFileInfo(QDir(programFolder).filePath(code + QStringLiteral(".ini"))).isFile();
}

}  // namespace

QString storedLanguage(const SettingsStore& store, const QString& programFolder) {
    const QString code = store.read(keys::section::Settings, keys::UIlanguage, keys::DefaultLanguage);
    return isInstalled(code, programFolder) ? code : keys::DefaultLanguage;
}

std::optional<QString> unusableStoredLanguage(const SettingsStore& store, const QString& programFolder) {
    const QString code = store.read(keys::section::Settings, keys::UIlanguage, keys::LanguageNotStored);
    if (code == keys::LanguageNotStored || isInstalled(code, programFolder)) return std::nullopt;
    return code;
}

}  // namespace localization
