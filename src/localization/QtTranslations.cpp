#include "localization/QtTranslations.h"

#include "localization/LanguageCode.h"

#include "platform/ErrorInfo.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace localization {
namespace {

struct QtText {
    const char* context;
    const char* source;
};

// What Qt's own translations were found to lack (Qt 6.4): the kinds of entries in the file
// dialog's list.
constexpr QtText kOwnQtTexts[] = {
    {"QAbstractFileIconProvider", "Folder"},   {"QAbstractFileIconProvider", "File Folder"},
    {"QAbstractFileIconProvider", "Drive"},    {"QAbstractFileIconProvider", "Shortcut"},
    {"QAbstractFileIconProvider", "Alias"},    {"QAbstractFileIconProvider", "Unknown"},
};

QString ownKey(const char* context, const char* source) {
    return QString::fromLatin1(context) + u'.' + QString::fromUtf8(source);
}

class OwnQtTexts : public QTranslator {
public:
    OwnQtTexts(QHash<QString, QString> texts, QObject* parent) : QTranslator(parent), texts_(std::move(texts)) {}
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
        if (!context || !source) return {};
        return texts_.value(ownKey(context, source));
    }
    bool isEmpty() const override { return texts_.isEmpty(); }

private:
    QHash<QString, QString> texts_;
};

}  // namespace

void useOwnQtTexts(const QtTextLookup& lookup) {
    static QPointer<QTranslator> installed;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QHash<QString, QString> texts;
    for (const QtText& text : kOwnQtTexts) {
        const QString key = ownKey(text.context, text.source);
        try {
            if (QString translation = lookup(key, QStringLiteral("QtTexts")); !translation.isEmpty()) texts.insert(key, translation);
        } catch (const RaisedError&) {
            // A text that cannot be read stays Qt's.
        }
    }
    if (texts.isEmpty()) return;
    auto* translator = new OwnQtTexts(std::move(texts), application);
    QCoreApplication::installTranslator(translator);  // asked before Qt's, installed earlier
    installed = translator;
}

bool useQtTranslations(const QString& languageCode) {
    // One translator for the whole run, owned by the application.
    static QPointer<QTranslator> installed;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return false;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (languageCode.isEmpty() || !isSafeLanguageCode(languageCode)) return false;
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
    const bool known = isSafeLanguageCode(languageCode) && language.language() != QLocale::C &&
                       language.language() != QLocale::AnyLanguage;
    QLocale::setDefault(known ? language : QLocale::system());
}

}  // namespace localization
