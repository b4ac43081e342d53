#include "localization/UiStrings.h"

#include "ini/IniInterface.h"
#include "localization/LanguageCode.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ErrorInfo.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Registry.h"
#include "platform/com/Variant.h"
#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace localization {

struct UiStrings::Ini {
    com::ComPtr<ini::_RWIni> object;
};

namespace {

const QString IniLibraryFile = QStringLiteral("libIni.so");

QString registrationHint(const QString& reason) {
    const QString bin = QCoreApplication::applicationDirPath();
    // Passing all three values to one arg() call replaces them in a single pass, so a "%1" inside
    // the reason or a path is not taken for a placeholder.
    return QStringLiteral(
               "Tappograph cannot read its interface texts: the Ini component library is not available.\n"
               "%1\n\n"
               "Register it for your user with:\n  %2 %3\n\n"
               "Tappograph не может прочитать тексты интерфейса: библиотека Ini не зарегистрирована.\n"
               "Зарегистрируйте её командой, указанной выше.")
        .arg(reason, QDir(bin).filePath(QStringLiteral("tappograph-regsvr")), QDir(bin).filePath(IniLibraryFile));
}

// An entry in the registry is not enough: the library it names must still exist. A stale entry
// therefore counts as unregistered.
bool isRegistered(const com::CLSID& clsid) {
    const QString library = com::registeredServer(clsid);
    return !library.isEmpty() && QFileInfo::exists(library);
}

// A first start: the user has not registered the Ini library yet, so the program registers
// the one beside it. A failure is told as the reason why the object cannot be made.
void registerProgramFoldersLibrary(const QString& programFolder, QString& reason) {
    // A working registration is left alone, even if it points to a library in another folder.
    if (isRegistered(ini::kClsidRWIni)) return;
    const QString library = QDir(programFolder).filePath(IniLibraryFile);
    // No reason is set here; the user then sees the one CoCreateInstance() gives.
    if (!QFileInfo(library).isFile()) return;
    com::registerServerLibrary(library, false, &reason);
}

}  // namespace

UiStrings::UiStrings(QString programFolder, SettingsStore& settings)
    : programFolder_(std::move(programFolder)), settings_(settings) {}

// Defined here because the unique_ptr can delete an Ini only where that type is complete.
UiStrings::~UiStrings() = default;

std::optional<QString> UiStrings::createIni() {
    if (UiIni) return std::nullopt;
    auto created = std::make_unique<Ini>();
    QString registrationFailure;
    registerProgramFoldersLibrary(programFolder_, registrationFailure);
    QString reason;
    const com::HRESULT hr =
        com::CoCreateInstance(ini::kClsidRWIni, ini::kIidRWIni, created->object.putVoid(), &reason);
    // A success code with no object behind it also counts as a failure. If registering failed too,
    // that reason comes first, with the creation's reason on the line below.
    if (hr != com::S_OK || !created->object) {
        return registrationHint(registrationFailure.isEmpty() ? reason : registrationFailure + u'\n' + reason);
    }
    // Stored only now, so that a set UiIni means a usable object.
    UiIni = std::move(created);
    return std::nullopt;
}

QString UiStrings::languageFile(const QString& code) const {
    return QDir(programFolder_).filePath(code + QStringLiteral(".ini"));
}

QString UiStrings::text(const QString& key, const QString& section) {
    const QString code = storedLanguage(settings_, programFolder_);
    if (const std::optional<QString> problem = createIni()) {
        throw RaisedError({errors::CannotCreateObject, QStringLiteral("Tappograph"), *problem});
    }
    com::Variant sectionName(section);
    com::Variant keyName(key);
    com::Bstr fileName(languageFile(code));
    com::Bstr result;
    const com::HRESULT hr = UiIni->object->ReadINI(sectionName.get(), keyName.get(), fileName.ref(), result.out());
    if (hr != com::S_OK) {
        throw RaisedError({errors::TypeMismatch, QStringLiteral("Tappograph"), QStringLiteral("Type mismatch")});
    }
    return result.toQString();
}

}  // namespace localization
