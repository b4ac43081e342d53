#include "mainwin/StartUp.h"

#include "documents/DocumentFiles.h"
#include "localization/LanguageCode.h"
#include "localization/UiStrings.h"
#include "mainwin/SplashScreen.h"
#include "platform/ErrorInfo.h"
#include "platform/Version.h"
#include "platform/profile/Profile.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/Services.h"
#include "platform/ui/WindowHost.h"

#include <QStringList>

namespace {

QString missingLanguageMessage() {
    return QStringList{
        QStringLiteral("TAPPOGRAPH"),
        QStringLiteral("This program has performed an illegal operation and will be shut down."),
        QStringLiteral("Details: \"Tappograph\" did not found a usable user interface file."),
        QStringLiteral("If the problem persists reinstall this program."),
        QString(),
        QStringLiteral("TAPPOGRAPH"),
        QStringLiteral("Программа выполнила недопустимую операцию и будет закрыта."),
        QStringLiteral("Сведения: \"Tappograph\" не нашёл файла перевода интерфейса."),
        QStringLiteral("Если эта ошибка будет повторяться, переустановите программу."),
    }
        .join(u'\n');
}

}  // namespace

StartUp::StartUp(ui::WindowHost& host, localization::UiStrings& strings) : host_(host), strings_(strings) {}

StartUp::~StartUp() = default;

SplashScreen* StartUp::splash() {
    if (!splash_) splash_ = std::make_unique<SplashScreen>();
    return splash_.get();
}

void StartUp::closeSplash() { splash_.reset(); }

void StartUp::nameSplash() {
    if (!splash_) return;
    try {
        splash_->setAppText(strings_.text(QStringLiteral("Label1"), QStringLiteral("frmsplash")) + u'\n' +
                            strings_.text(QStringLiteral("Label2"), QStringLiteral("frmsplash")).replace(u'$', version::text()));
    } catch (const RaisedError&) {
    }
    try {
        splash_->setStep(strings_.text(QStringLiteral("Init"), QStringLiteral("StartupSteps")));
    } catch (const RaisedError&) {
    }
}

void StartUp::step(const QString& text) { splash()->setStep(text); }

QString StartUp::stepText(const char* key, const char* builtIn) {
    const QString text = host_.uiText(QString::fromLatin1(key), QStringLiteral("StartupSteps")).value_or(QString());
    return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

QString StartUp::loadingModulesText() const {
    const QString file = strings_.languageFile(localization::storedLanguage(host_.settings(), host_.programFolder()));
    constexpr qsizetype kLongestStep = 256;
    QString text;
    profile::getPrivateProfileString(QStringLiteral("StartupSteps"), QStringLiteral("LoadModules"), QString(), text, kLongestStep, file);
    return text.isEmpty() ? QStringLiteral("Loading modules") : text;
}

void StartUp::writeSetting(const QString& section, const QString& key, const QString& value) {
    if (!host_.settings().write(section, key, value)) {
        throw RaisedError({75, QStringLiteral("Tappograph"), ui::settingsProblemText(host_, host_.settings().problem())});
    }
}

// A stored code that is no installed language counts as none stored: the default language's
// file must be there then.
bool StartUp::checkLanguageFile() {
    const QString code = localization::storedLanguage(host_.settings(), host_.programFolder());
    if (documents::isFile(strings_.languageFile(code))) return true;
    host_.services().messages->inform(splash_.get(), missingLanguageMessage(), ui::MsgIcon::Critical);
    if (host_.settings().read(keys::section::Settings, keys::UIlanguage, keys::LanguageNotStored) == keys::LanguageNotStored) {
        host_.settings().write(keys::section::Settings, keys::UIlanguage, keys::FallbackLanguage);
    }
    return false;
}

void StartUp::tellUnusableLanguage() {
    const std::optional<QString> stored = localization::unusableStoredLanguage(host_.settings(), host_.programFolder());
    if (!stored) return;
    host_.services().messages->inform(splash_.get(), host_.uiText(QStringLiteral("LanguageNotInstalled"), QStringLiteral("frmMain")).value_or(QString()).replace(u'$', *stored), ui::MsgIcon::Warning);
}
