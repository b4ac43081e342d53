/*
 * Checks how a class is looked up in a per-user ini file and what creation reports when it fails.
 * The tests write an entry that maps a class to a library path, then ask for an object and compare
 * the result code, the returned pointer and the reason text.
 */
#include "platform/com/ComPtr.h"
#include "platform/com/Registry.h"
#include "platform/profile/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <dlfcn.h>

using namespace com;
using testing_support::TempDir;

namespace {

constexpr CLSID kSomeClass = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

// The folder is made first because the entry is written to a file inside it. A repeated call
// replaces the path, as section and key stay the same.
void registerLibrary(const QString& path) {
    QDir().mkpath(QFileInfo(registryFilePath()).absolutePath());
    ASSERT_TRUE(profile::writePrivateProfileString(classSection(kSomeClass), QStringLiteral("InprocServer32"),
                                                   path, registryFilePath())
                    .ok);
}

// A real library without the component entry points.
QString qtCoreLibrary() {
    // Finds the library's path on disk from the address of a function inside it.
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&qVersion), &info);
    return QString::fromLocal8Bit(info.dli_fname);
}

}  // namespace

TEST(ComRegistry, LivesInTheUserConfigurationFolder) {
    // The variable is shared by the whole process, so it is put back for later tests.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/some/config");
    EXPECT_EQ(registryFilePath(), "/some/config/Tappograph/components.ini");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(registryFilePath(), QDir::homePath() + "/.config/Tappograph/components.ini");
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST(ComRegistry, UnregisteredClassIsReported) {
    ComPtr<IUnknown> object;
    QString reason;
    EXPECT_EQ(CoCreateInstance(kSomeClass, IID_IUnknown, object.putVoid(), &reason), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(object);
    EXPECT_TRUE(reason.contains(formatGuid(kSomeClass))) << reason.toStdString();
}

TEST(ComRegistry, ClassWhoseLibraryCannotServeItIsNotAvailable) {
    TempDir dir;
    const QString notALibrary = dir.write("fake.so", "not a shared library");
    const QString cases[] = {dir.file("missing.so"), notALibrary, qtCoreLibrary(), "libIni.so"};
    for (const QString& path : cases) {
        registerLibrary(path);
        // Starts as a non-null pointer so that the check below proves the failed call cleared it.
        void* object = reinterpret_cast<void*>(1);
        QString reason;
        EXPECT_EQ(CoCreateInstance(kSomeClass, IID_IUnknown, &object, &reason), CLASS_E_CLASSNOTAVAILABLE)
            << path.toStdString();
        EXPECT_EQ(object, nullptr);
        EXPECT_TRUE(reason.contains(path)) << reason.toStdString();
    }
}
