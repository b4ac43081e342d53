// The built program in a terminal: the switches that need no window, with no display.
#include "platform/Version.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSettings>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with `commandLine` for a user whose settings live in `config`, with no
// display and no Qt platform named, plus `extra` variables.
ProgramRun runProgram(const QStringList& commandLine, const QString& config, const QStringList& extra = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QLatin1String(name));
    environment.insert("XDG_CONFIG_HOME", config);
    for (const QString& assignment : extra) environment.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QDir(testing_support::binDir()).filePath("tappograph"), commandLine);
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardOutput()), QString::fromLocal8Bit(program.readAllStandardError())};
}

QString stored(const QString& config, const QString& key) {
    return QSettings(config + "/Tappograph/Tappograph.conf", QSettings::IniFormat).value(key).toString();
}

}  // namespace

TEST(TerminalSwitches, WorkWithoutADisplay) {
    const QString bin = testing_support::binDir();
    const QString usage = "Usage: tappograph [DOCUMENT | SWITCH]\nGood command line switches:\n";
    struct Case {
        QStringList commandLine;
        QStringList extra;  // more environment
        QString output;     // what standard output starts with; empty: nothing is written
        const char* key;    // a setting the switch writes, and its value
        QString value;
    };
    const Case cases[] = {
        {{"/fixdic"}, {}, "", "dics/d1file", QDir(bin).filePath("International.dic")},
        {{"/resetclose"}, {}, "", "options/fontn", "Courier New CYR"},
        {{"--help"}, {}, usage, nullptr, {}},
        {{"-h"}, {}, usage, nullptr, {}},
        {{"/?"}, {}, usage, nullptr, {}},
        {{"-?"}, {}, usage, nullptr, {}},
        {{"--version"}, {}, "Tappograph " + version::text() + "\n", nullptr, {}},
        // Qt's offscreen platform has no screen to show the help box on either.
        {{"--help"}, {"QT_QPA_PLATFORM=offscreen"}, usage, nullptr, {}},
        {{"/fixdic"}, {"QT_QPA_PLATFORM=offscreen"}, "", "dics/dcount", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.commandLine + c.extra).join(' ').toStdString());
        testing_support::TempDir config;
        const ProgramRun run = runProgram(c.commandLine, config.path(), c.extra);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        if (c.output.isEmpty()) {
            EXPECT_EQ(run.out, "");
        } else {
            EXPECT_TRUE(run.out.startsWith(c.output)) << run.out.toStdString();
        }
        EXPECT_EQ(run.err, "");
        if (c.output.startsWith("Usage")) {
            for (const char* listed : {"/fixdic", "/reset", "--help", "--version"}) {
                EXPECT_TRUE(run.out.contains(listed)) << listed;
            }
        }
        if (c.key) {
            EXPECT_EQ(stored(config.path(), c.key), c.value);
        }
    }
}

TEST(TerminalSwitches, WhatCannotBeDoneEndsWithItsReasonAndStatusOne) {
    testing_support::TempDir config;
    // A settings folder that cannot be made: its parent is a file.
    const QString blocked = config.write("file", "") + "/config";
    struct Case {
        QStringList commandLine;
        QString config;
        const char* reason;
    };
    const Case cases[] = {
        {{}, config.path(), "there is no display"},
        {{"/sellang"}, config.path(), "there is no display"},
        {{"/fixdic"}, blocked, "cannot be written"},
        {{"/resetclose"}, blocked, "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine.join(' ').toStdString());
        const ProgramRun run = runProgram(c.commandLine, c.config);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith("tappograph: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }
}

// A list an installer wrote under "[Dics]", with a name that holds a comma, keeps its section
// and its entries' names whole.
TEST(TerminalSwitches, FixdicWritesIntoTheSectionTheFileHas) {
    testing_support::TempDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath("Tappograph"));
    config.write("Tappograph/Tappograph.conf", "[Dics]\r\nDCount=1\r\nD1file=/opt/dics/mine.dic\r\nD1name=Morse, Latin\r\n");
    const ProgramRun run = runProgram({"/fixdic"}, config.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = QString::fromUtf8(testing_support::readAll(config.file("Tappograph/Tappograph.conf")));
    EXPECT_EQ(text.count("[dics]", Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("[Dics]")) << text.toStdString();
    EXPECT_TRUE(text.contains("=Morse, Latin\n")) << text.toStdString();
}
