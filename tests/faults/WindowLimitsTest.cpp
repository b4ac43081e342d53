// The readers under an address-space limit: the main window's (a document of each kind, a
// paste, a recording) each in a process of its own (window_under_limit), and the converter's
// input. More than fits is said, instead of ending the program.
#include "support/AddressSanitizer.h"
#include "support/MainWindowFixture.h"
#include "sound/SoundExport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>
#include <unistd.h>

using testing_support::kAddressSanitizer;

TEST_F(MainWindowTest, ReadersThatMeetMoreThanMemoryHoldsSayWhyAndKeepTheTypedText) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
    // On/off notation of "a" keyed again and again, and plain text, each far more than fits.
    const QByteArray onOff = QByteArray("10111000").repeated(800 * 1024);
    const QByteArray longOnOff = onOff.repeated(4);  // its one line of Morse takes more to lay out than there is
    const QByteArray text = QByteArray("a a a a ").repeated(8 * 1024 * 1024);
    const QByteArray line = QByteArray("a a ").repeated(4 * 1024 * 1024);  // read in, but not laid out
    sound::ToneSettings tone;
    tone.wpm = 60;
    const QString recording = folder.file("long.wav");
    ASSERT_TRUE(sound::exportMorseSound(QStringLiteral(".-   ").repeated(20000), tone, recording).ok);
    struct Case {
        const char* which;
        QString file;
        int megabytes;
        bool overflows;  // else it may also fit: a recording is read a little at a time
    };
    const Case cases[] = {
        // An on/off document goes into the Morse pane as it is, which may fit.
        {"open", folder.write("long.mrc", onOff), 160, false},
        {"open", folder.write("long.mrb", onOff), 160, false},
        {"open", folder.write("longer.mrc", longOnOff), 160, true},
        {"open", folder.write("long.txt", text), 256, true},
        {"paste", folder.file("long.txt"), 256, true},
        {"paste", folder.write("line.txt", line), 160, true},
        {"recording", recording, 256, false},
        // Too tight for the threads that painting starts: they are started with the window.
        {"recording", recording, 48, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + c.which);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MALLOC_ARENA_MAX", "1");  // each further arena reserves 64 MB
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral(WINDOW_UNDER_LIMIT), {c.which, QString::number(c.megabytes), folder.path(), c.file});
        ASSERT_TRUE(child.waitForFinished(300000));
        const QString told = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << told.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << told.toStdString();
        if (c.overflows) {
            EXPECT_TRUE(told.contains("message: ")) << "more than fits: " << told.toStdString();
        }
    }
}

// 300 MB of text in 400 MB of address space: a file, also one on standard input, is read piece
// by piece and converted; through a pipe, read whole, 450 MB are Out of string space and exit
// status 1, not an abort.
TEST(ConverterUnderLimit, AnInputThatDoesNotFitIsOutOfStringSpace) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
    testing_support::TempDir dir;
    const QString input = dir.file("big.txt");
    const QByteArray block(1 << 20, '\n');  // lines the pass leaves as they are: a short result
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 300; ++i) ASSERT_EQ(file.write(block), block.size());
    }
    enum class From { File, StandardInputFile, Pipe };
    for (const From from : {From::File, From::StandardInputFile, From::Pipe}) {
        SCOPED_TRACE(from == From::File ? "file" : from == From::Pipe ? "pipe" : "standard input");
        QProcess converter;
        converter.setChildProcessModifier([] {
            const rlimit limit{rlim_t(400) << 20, rlim_t(400) << 20};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MALLOC_ARENA_MAX", "1");
        environment.insert("TMPDIR", dir.path());  // where the result waits
        converter.setProcessEnvironment(environment);
        const QString output = dir.file("out.txt");
        converter.setStandardOutputFile(output);
        if (from == From::StandardInputFile) converter.setStandardInputFile(input);
        converter.start(QStringLiteral(CONVERTER), from == From::File ? QStringList{input} : QStringList{});
        if (from == From::Pipe) {
            ASSERT_TRUE(converter.waitForStarted());
            for (int i = 0; i < 450 && converter.state() == QProcess::Running; ++i) {
                converter.write(block);
                while (converter.bytesToWrite() > 0 && converter.waitForBytesWritten(60000)) {
                }
            }
            converter.closeWriteChannel();
        }
        // Through a pipe, it may have stopped before all was written.
        ASSERT_TRUE(converter.state() == QProcess::NotRunning || converter.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(converter.readAllStandardError());
        EXPECT_EQ(converter.exitStatus(), QProcess::NormalExit) << said.toStdString();
        if (from == From::Pipe) {
            EXPECT_EQ(converter.exitCode(), 1) << said.toStdString();
            EXPECT_TRUE(said.contains("standard input: Out of string space")) << said.toStdString();
            EXPECT_EQ(QFileInfo(output).size(), 0);
        } else {
            EXPECT_EQ(converter.exitCode(), 0) << said.toStdString();
            EXPECT_EQ(QFileInfo(output).size(), 300 << 20);
        }
    }
}
