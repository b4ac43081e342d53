/*
 * Checks what the ini library shows the outside: the registry entries it writes and removes, its
 * version values, type library text and class object lookup, and its string functions. The
 * registry is a file in INI format at registryFilePath(), which the tests read back directly. Some
 * tests call the library's exports in this process, others run the tappograph-regsvr command as a
 * child process and look at its exit code, its output and the registry it leaves. A test that
 * registers the class also unregisters it, so the next one starts without it.
 */
#include "IniLibrary.h"

#include "ini/IniInterface.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Registry.h"
#include "platform/com/ServerExports.h"
#include "platform/profile/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtGlobal>

#include <dlfcn.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

using namespace com;

namespace {

QString registryValue(const QString& section, const char* key) {
    QString value;
    profile::getPrivateProfileString(section, key, QStringLiteral("<none>"), value, 4096, registryFilePath());
    return value;
}

// Goes the way a client does, by class id through the registry, so it is true only if the entry
// exists and the library it names can make the object. The object is released on return.
bool isCreatable() {
    ComPtr<ini::_RWIni> rw;
    return CoCreateInstance(ini::kClsidRWIni, ini::kIidRWIni, rw.putVoid()) == S_OK && rw;
}

// Something else in the registry that registration must leave alone.
void writeOtherEntry() {
    // The registry file's folder may not exist yet when this runs first.
    QDir().mkpath(QFileInfo(registryFilePath()).absolutePath());
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(profile::writePrivateProfileString("CLSID\\{other}", QStringLiteral("InprocServer32"),
                                                   QStringLiteral("/other.so"), registryFilePath())
                    .ok);
}

struct RegSvrRun {
    int exitCode;
    QString out;
};

// Runs the built command and waits up to 30 seconds. A crash is reported as -1, so it cannot pass
// for an ordinary exit code such as 0 or 1. Both output streams are joined, which lets callers
// look for a message without knowing where it was printed.
RegSvrRun regsvr(const QStringList& arguments) {
    QProcess process;
    process.start(QDir(testing_support::binDir()).filePath("tappograph-regsvr"), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())};
}

}  // namespace

TEST(IniRegistration, WritesTheClassInterfaceAndTypeLibraryAndRemovesThem) {
    writeOtherEntry();
    ASSERT_EQ(ini_test::callExport(kDllRegisterServer), S_OK);

    const QString clsid = classSection(ini::kClsidRWIni);
    const QString iid = interfaceSection(ini::kIidRWIni);
    const QString libid = typeLibSection(ini::kLibidIni);
    EXPECT_EQ(clsid, "CLSID\\{A1F68804-2929-4360-AD07-57395E6FD59B}");
    const QString registered = registryValue(clsid, "InprocServer32");
    EXPECT_TRUE(QFileInfo(registered).isAbsolute()) << registered.toStdString();
    // Compares canonical paths, so a symbolic link or a ".." in either spelling makes no
    // difference.
    EXPECT_EQ(QFileInfo(registered).canonicalFilePath(), QFileInfo(ini_test::libraryPath()).canonicalFilePath());
    EXPECT_EQ(registryValue(clsid, "ThreadingModel"), "Apartment");
    EXPECT_EQ(registryValue(clsid, "ProgID"), "Ini.RWIni");
    EXPECT_EQ(registryValue(iid, "Name"), "_RWIni");
    EXPECT_EQ(registryValue(iid, "TypeLib"), "{319A6235-8FB6-49B9-8E0D-2FD47C0C80C0}");
    EXPECT_EQ(registryValue(libid, "Name"), "Ini");
    EXPECT_EQ(registryValue(libid, "Version"), "1.0");
    EXPECT_TRUE(isCreatable());

    ASSERT_EQ(ini_test::callExport(kDllUnregisterServer), S_OK);
    // Every section is read again after removal; the entry written beforehand under another class
    // must survive, as the last check confirms.
    for (const QString& section : {clsid, iid, libid}) {
        EXPECT_EQ(registryValue(section, "Name"), "<none>") << section.toStdString();
    }
    ComPtr<ini::_RWIni> rw;
    EXPECT_EQ(CoCreateInstance(ini::kClsidRWIni, ini::kIidRWIni, rw.putVoid()), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(registryValue("CLSID\\{other}", "InprocServer32"), "/other.so");
}

TEST(IniRegistration, LibraryDescribesItself) {
    void* library = ini_test::library();
    const auto version =
        reinterpret_cast<ComServerVersionValueFunction>(dlsym(library, kComServerVersionValue));
    ASSERT_NE(version, nullptr);
    const std::pair<const char*, const char*> entries[] = {
        {"FileVersion", "1.00"},  {"ProductVersion", "1.00"},        {"ProductName", "Ini"},
        {"InternalName", "Ini"},  {"OriginalFilename", "libIni.so"}, {"OLESelfRegister", ""},
    };
    for (const auto& [name, value] : entries) {
        ASSERT_NE(version(name), nullptr) << name;
        EXPECT_STREQ(version(name), value) << name;
    }
    // An unknown name gives null, which callers can tell from a known name with an empty value.
    EXPECT_EQ(version("Comments"), nullptr);

    const auto typeLibrary =
        reinterpret_cast<ComServerTypeLibraryFunction>(dlsym(library, kComServerTypeLibrary));
    ASSERT_NE(typeLibrary, nullptr);
    const QString idl = QString::fromUtf8(typeLibrary());
    // These parts tie the text to the ids in the code: a change of a GUID or a dispatch id in only
    // one of the two places shows up here or in the other tests.
    for (const char* part : {"library Ini", "319A6235-8FB6-49B9-8E0D-2FD47C0C80C0", "version(1.0)",
                             "interface _RWIni : IDispatch", "159BA39A-FDB4-48F1-B808-9B49DF2FE1A3",
                             "[id(0x60030000)] HRESULT ReadINI", "[id(0x60030001)] HRESULT WriteINI",
                             "coclass RWIni", "A1F68804-2929-4360-AD07-57395E6FD59B"}) {
        EXPECT_TRUE(idl.contains(QLatin1String(part))) << part;
    }

    const auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, kDllGetClassObject));
    // Starts as a non-null dummy so that the null afterwards proves the refused call cleared the
    // output pointer.
    void* factory = reinterpret_cast<void*>(1);
    // Passes an interface id where a class id belongs, which gives a well-formed id that the
    // library has no class for.
    EXPECT_EQ(getClassObject(&ini::kIidRWIni, &IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
}

// What an outside client needs to make the strings it hands the library and to free the ones it
// gets back, looked up by name with C linkage.
TEST(IniRegistration, LibraryExportsTheStringFunctions) {
    void* library = ini_test::library();
    using Alloc = BSTR (*)(const char16_t*);
    using AllocLen = BSTR (*)(const char16_t*, std::uint32_t);
    using Free = void (*)(BSTR);
    using Len = std::uint32_t (*)(BSTR);
    const auto alloc = reinterpret_cast<Alloc>(dlsym(library, "SysAllocString"));
    const auto allocLen = reinterpret_cast<AllocLen>(dlsym(library, "SysAllocStringLen"));
    const auto release = reinterpret_cast<Free>(dlsym(library, "SysFreeString"));
    const auto length = reinterpret_cast<Len>(dlsym(library, "SysStringLen"));
    ASSERT_NE(alloc, nullptr);
    ASSERT_NE(allocLen, nullptr);
    ASSERT_NE(release, nullptr);
    ASSERT_NE(length, nullptr);

    BSTR text = alloc(u"Привет");
    ASSERT_NE(text, nullptr);
    std::uint32_t bytes = 0;
    // A BSTR points at its first character, and its length in bytes sits in the four bytes before
    // that. Here 6 characters of 2 bytes give 12, while SysStringLen gives 6.
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
    EXPECT_EQ(bytes, 12u);  // the byte length before the characters
    EXPECT_EQ(std::u16string(text), u"Привет");
    EXPECT_EQ(length(text), 6u);
    EXPECT_EQ(com::SysStringLen(text), 6u) << "the program's runtime reads it alike";
    release(text);

    // Without a source the length still counts: three characters are allocated and a terminator
    // follows them at index 3, outside the counted length.
    BSTR zeros = allocLen(nullptr, 3);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(length(zeros), 3u);
    EXPECT_EQ(zeros[0], u'\0');
    EXPECT_EQ(zeros[3], u'\0');
    // Works only while both modules free strings with the same allocator.
    com::SysFreeString(zeros);  // made by the library, freed by another module

    // Null is an accepted value throughout: no source gives no string, freeing null does nothing,
    // and its length is 0.
    EXPECT_EQ(alloc(nullptr), nullptr);
    release(nullptr);
    EXPECT_EQ(length(nullptr), 0u);
}

TEST(IniRegistration, RegSvrCommandRegistersAndUnregisters) {
    // The child process writes the registry and this process then creates the object from it, so
    // both must arrive at the same registry file.
    const RegSvrRun registered = regsvr({ini_test::libraryPath()});
    EXPECT_EQ(registered.exitCode, 0) << registered.out.toStdString();
    EXPECT_TRUE(isCreatable());

    const RegSvrRun unregistered = regsvr({"-u", ini_test::libraryPath()});
    EXPECT_EQ(unregistered.exitCode, 0) << unregistered.out.toStdString();
    EXPECT_EQ(registeredServer(ini::kClsidRWIni), "");
}

TEST(IniRegistration, RegSvrCommandReportsFailures) {
    testing_support::TempDir dir;
    // The last case needs a library that loads but lacks the export. qVersion lives in QtCore, so
    // dladdr yields the path of the copy this process already uses.
    Dl_info qtCore{};
    dladdr(reinterpret_cast<const void*>(&qVersion), &qtCore);
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{}, "usage"},
        {{"-u"}, "usage"},
        {{dir.file("missing.so")}, "Cannot load"},
        {{""}, "no library named"},
        {{"-u", ""}, "no library named"},
        {{dir.path()}, dir.path() + " is a folder, not a file"},
        {{"-u", QString::fromLocal8Bit(qtCore.dli_fname)}, "does not export DllUnregisterServer"},
    };
    for (const Case& c : cases) {
        const RegSvrRun run = regsvr(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.message.toStdString();
        EXPECT_TRUE(run.out.contains(c.message)) << run.out.toStdString();
    }
}

TEST(IniRegistration, RegSvrCommandSaysWhyRegistrationFailedAndWhenThereWasNothingToRemove) {
    const QString registry = registryFilePath();
    // A folder at that path cannot be opened as a file, so registration has to fail whatever the
    // user's rights are.
    ASSERT_TRUE(QDir().mkpath(registry));  // a folder where the registry belongs
    const RegSvrRun failed = regsvr({ini_test::libraryPath()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.out.contains("0x80040201")) << failed.out.toStdString();
    EXPECT_TRUE(failed.out.contains(registry + " is a folder, not a file")) << failed.out.toStdString();
    // Has to go before the next step, which writes a real registry file at the same path.
    ASSERT_TRUE(QDir(registry).removeRecursively());

    writeOtherEntry();
    // Removing what was never there counts as success with exit code 0, but the output must say so
    // and not claim a removal.
    const RegSvrRun nothing = regsvr({"-u", ini_test::libraryPath()});
    EXPECT_EQ(nothing.exitCode, 0) << nothing.out.toStdString();
    EXPECT_FALSE(nothing.out.contains("Unregistered")) << nothing.out.toStdString();
    EXPECT_TRUE(nothing.out.contains("was not registered")) << nothing.out.toStdString();
    EXPECT_EQ(registryValue("CLSID\\{other}", "InprocServer32"), "/other.so");
}
