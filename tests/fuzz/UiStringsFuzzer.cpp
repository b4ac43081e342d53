// The interface-text lookup over any language file, through the registered Ini library as the program uses
// it: the text is what the profile functions find, cut to 254 characters.
#include "FuzzSupport.h"
#include "localization/UiStrings.h"
#include "platform/com/ServerExports.h"
#include "platform/profile/Profile.h"
#include "platform/settings/SettingsStore.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {

// The component registry and the settings of this run live in the scratch folder; the Ini
// library of this build registers itself there.
localization::UiStrings& uiStrings() {
    static localization::UiStrings* strings = [] {
        const QString config = fuzzing::scratchFile(QStringLiteral("config"));
        if (!QDir().mkpath(config)) fuzzing::fail("the configuration folder can be made", __FILE__, __LINE__);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        void* library = dlopen(TAPPOGRAPH_INI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) fuzzing::fail(dlerror(), __FILE__, __LINE__);
        const auto registerServer =
            reinterpret_cast<com::DllRegisterServerFunction>(dlsym(library, com::kDllRegisterServer));
        if (!registerServer || registerServer() != com::S_OK) fuzzing::fail("the Ini library registers", __FILE__, __LINE__);
        static SettingsStore settings;
        auto* made = new localization::UiStrings(fuzzing::scratchFolder(), settings);
        if (const std::optional<QString> problem = made->createIni()) fuzzing::fail(qPrintable(*problem), __FILE__, __LINE__);
        return made;
    }();
    return *strings;
}

QString someText(FuzzedDataProvider& input) {
    const std::string bytes = input.ConsumeRandomLengthString(32);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    localization::UiStrings& strings = uiStrings();
    FuzzedDataProvider input(data, size);
    const QString section = someText(input);
    const QString key = someText(input);
    const std::vector<std::uint8_t> rest = input.ConsumeRemainingBytes<std::uint8_t>();
    const QString file = strings.languageFile(QStringLiteral("en"));
    fuzzing::writeFile(file, fuzzing::bytesOf(rest.data(), rest.size()));

    const std::pair<QString, QString> lookups[] = {
        {key, section},
        {QStringLiteral("UntitledFile"), QStringLiteral("frmMain")},
        {QStringLiteral("Label2"), QStringLiteral("frmsplash")},
    };
    for (const auto& [what, where] : lookups) {
        const QString found = strings.text(what, where);
        QString expected;
        profile::getPrivateProfileString(where, what, QString(), expected, 255, file);
        FUZZ_REQUIRE(found == expected);
        FUZZ_REQUIRE(found.size() <= 254);
    }
    return 0;
}
