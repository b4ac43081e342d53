// Test runner: every test starts from its own empty configuration folder (settings store and
// component registry) and data folder (recovery copies), then the Qt application object, then
// GoogleTest.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#ifdef TAPPOGRAPH_GUI_TEST
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

// Points XDG_CONFIG_HOME, and QSettings, which reads it only once per process, at `folder`,
// and XDG_DATA_HOME at its subfolder "data".
void useConfigFolder(const QString& folder) {
    qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// Gives each test fresh, empty configuration and data folders before its fixture is built, and
// removes them after the fixture is gone. Between tests (suite set-up and tear-down) the process's own
// folder is in use.
class FreshConfigPerTest : public ::testing::EmptyTestEventListener {
public:
    explicit FreshConfigPerTest(QString processFolder) : processFolder_(std::move(processFolder)) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        folder_ = std::make_unique<QTemporaryDir>();
        if (!folder_->isValid()) {
            ADD_FAILURE() << "cannot create a configuration folder for the test";
            return;
        }
        useConfigFolder(folder_->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        useConfigFolder(processFolder_);
        folder_.reset();
    }

private:
    QString processFolder_;
    std::unique_ptr<QTemporaryDir> folder_;
};

// A test program run by hand from the build folder finds the program folder and the sources
// without the variables that ctest sets.
void setDefault(const char* name, const char* value) {
    if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    if (!config.isValid()) return 2;
    useConfigFolder(config.path());
    setDefault("TAPPOGRAPH_BIN_DIR", TAPPOGRAPH_DEFAULT_BIN_DIR);
    setDefault("TAPPOGRAPH_SOURCE_DIR", TAPPOGRAPH_DEFAULT_SOURCE_DIR);
#ifdef TAPPOGRAPH_GUI_TEST
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshConfigPerTest(config.path()));
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
