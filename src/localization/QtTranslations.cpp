#include "localization/QtTranslations.h"

#include "localization/LanguageCode.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace localization {

bool useQtTranslations(const QString& languageCode) {
    // One translator for the whole run, owned by the application.
    static QPointer<QTranslator> installed;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return false;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (languageCode.isEmpty() || !IsSafeLanguageCode(languageCode)) return false;
    auto* translator = new QTranslator(application);
    if (!translator->load(QStringLiteral("qtbase_") + languageCode, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

void useLocaleOf(const QString& languageCode) {
    const QLocale language(languageCode);
    const bool known = IsSafeLanguageCode(languageCode) && language.language() != QLocale::C &&
                       language.language() != QLocale::AnyLanguage;
    QLocale::setDefault(known ? language : QLocale::system());
}

}  // namespace localization
