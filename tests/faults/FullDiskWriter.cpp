// full_disk_writer FOLDER CONVERTER REASON: every writer of the program writes more than FOLDER
// has room for (a small tmpfs, or with REASON "File too large" a file size limit set here).
// Each case has an old file there first; it tells on standard output "CASE: ok", or
// "CASE: WRONG ..." with what went wrong: the write must fail with the system's reason, leave
// the old file whole and leave no other file. Exit 0 when every case behaved.
#include "dictionaries/DicPairs.h"
#include "documents/Document.h"
#include "documents/RecoveryStore.h"
#include "platform/settings/SettingsStore.h"
#include "sound/SoundExport.h"
#include "sound/SoundFileWriter.h"
#include "support/DiskFull.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

bool allWell = true;
QString reason;  // the system's words for a full disk, as every message must say them

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// Everything under `folder`, but lock files, as paths relative to it.
QStringList filesUnder(const QString& folder) {
    QStringList found;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir()) {
            for (const QString& inner : filesUnder(entry.filePath())) found << entry.fileName() + u'/' + inner;
        } else if (!entry.fileName().endsWith(QStringLiteral(".lock"))) {
            found << entry.fileName();
        }
    }
    return found;
}

void tell(const QString& what, const QString& wrong) {
    if (!wrong.isEmpty()) allWell = false;
    std::printf("%s: %s\n", qPrintable(what), wrong.isEmpty() ? "ok" : qPrintable(QStringLiteral("WRONG ") + wrong));
    std::fflush(stdout);
}

struct Case {
    QString name;
    QString file;  // relative to the folder
    QString named;  // what the message names: the file's folder when empty
    // Writes more than there is room for; the message it failed with, or nothing when it did
    // not fail.
    std::function<std::optional<QString>(const QString& path)> write;
};

// The case's old file, the write, and what it left.
void run(const QString& folder, const Case& c) {
    for (const QString& left : filesUnder(folder)) QFile::remove(QDir(folder).filePath(left));
    const QString path = QDir(folder).filePath(c.file);
    const QByteArray old = QByteArray("the old file\n").repeated(10);
    if (!put(path, old)) return tell(c.name, QStringLiteral("cannot write the old file"));
    std::optional<QString> message;
    {
        std::optional<DiskFull> limited;
        if (reason == text::systemReason(EFBIG)) limited.emplace(100 * 1024);
        message = c.write(path);
    }
    QString wrong;
    if (!message) {
        wrong += QStringLiteral("the write did not fail; ");
    } else if (const QString named = c.named.isEmpty() ? QFileInfo(path).absolutePath() : c.named;
               !message->contains(reason) || !message->contains(named)) {
        wrong += QStringLiteral("the message \"%1\" does not say the reason and %2; ").arg(*message, named);
    }
    if (contents(path) != old) wrong += QStringLiteral("the old file was changed; ");
    if (filesUnder(folder) != QStringList{c.file}) wrong += QStringLiteral("left: %1; ").arg(filesUnder(folder).join(u' '));
    tell(c.name, wrong);
}

QString bigText() { return QString(400 * 1024, u'e'); }

// Two minutes of Morse: more than the folder holds in every format.
QString longMorse() { return QStringLiteral(". . . . . .       ").repeated(600); }

std::optional<QString> failed(const text::WriteResult& written) {
    return written.ok ? std::nullopt : std::optional<QString>(written.error);
}

std::optional<QString> soundFile(const QString& path) {
    sound::ToneSettings tone;
    tone.wpm = 60;
    const sound::SoundExportResult result = sound::exportMorseSound(longMorse(), tone, path);
    return result.ok ? std::nullopt : std::optional<QString>(result.error);
}

// The converter with its standard output on `path`: its message when it failed, with its exit
// status checked, and standard output cut back to nothing.
std::optional<QString> convertInto(const QString& converter, const QStringList& arguments, const QString& path,
                                   const QString& input) {
    QProcess process;
    process.setStandardOutputFile(path, QIODevice::Append);
    process.setStandardInputFile(input);
    process.start(converter, arguments);
    if (!process.waitForFinished(120000)) return QStringLiteral("the converter did not end");
    const QString said = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit) return QStringLiteral("the converter crashed: ") + said;
    if (process.exitCode() == 0) return std::nullopt;
    if (process.exitCode() != 1) return QStringLiteral("exit status %1: %2").arg(process.exitCode()).arg(said);
    return said;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: full_disk_writer FOLDER CONVERTER REASON\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString converter = QString::fromLocal8Bit(argv[2]);
    reason = QString::fromLocal8Bit(argv[3]);
    // The converter reads its input and settings elsewhere.
    const QTemporaryDir elsewhere;
    const QString morseInput = elsewhere.filePath(QStringLiteral("morse.txt"));
    const QString textInput = elsewhere.filePath(QStringLiteral("text.txt"));
    if (!put(morseInput, longMorse().toUtf8()) || !put(textInput, bigText().toUtf8())) return 2;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(elsewhere.filePath(QStringLiteral("config"))));

    std::vector<Case> cases = {
        {QStringLiteral("document"), QStringLiteral("doc.txt"), {},
         [](const QString& path) {
             documents::Document document;
             return failed(document.saveAs(path, bigText()));
         }},
        {QStringLiteral("on/off document"), QStringLiteral("doc.mrc"), {},
         [](const QString& path) {
             documents::Document document;
             return failed(document.saveAs(path, longMorse().repeated(20)));
         }},
        {QStringLiteral("dictionary"), QStringLiteral("mine.dic"), {},
         [](const QString& path) {
             dicedit::Pairs pairs;
             for (int i = 0; i < 20000; ++i) {
                 pairs.left << QStringLiteral("letter%1").arg(i);
                 pairs.right << QStringLiteral(".-.-.-");
             }
             return failed(dicedit::writePairs(path, pairs, text::Encoding::Utf8));
         }},
        {QStringLiteral("settings"), QStringLiteral("config/Tappograph/Tappograph.conf"), {},
         [&](const QString& path) -> std::optional<QString> {
             qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(folder).filePath(QStringLiteral("config"))));
             SettingsStore store;
             const bool written = store.write(QStringLiteral("options"), QStringLiteral("fontn"), bigText());
             qputenv("XDG_CONFIG_HOME", QFile::encodeName(elsewhere.filePath(QStringLiteral("config"))));
             if (store.fileName() != path) return QStringLiteral("the settings are elsewhere: ") + store.fileName();
             return written ? std::nullopt : std::optional<QString>(store.error());
         }},
        // The instance's copy before stands in its own file, which is put in place of the
        // case's old file for the write and back afterwards.
        {QStringLiteral("recovery copy"), QStringLiteral("recovery/copy"), {},
         [&](const QString& path) -> std::optional<QString> {
             documents::RecoveryStore store(QFileInfo(path).path());
             if (store.keepNow({}) || !QFile::remove(store.ownFile()) || !QFile::rename(path, store.ownFile())) {
                 return QStringLiteral("cannot keep the copy before");
             }
             documents::RecoveryCopy copy;
             copy.topText = bigText();
             const text::FileProblem problem = store.keepNow(copy);
             QFile::rename(store.ownFile(), path);
             store.drop();
             return problem ? std::optional<QString>(problem.message()) : std::nullopt;
         }},
        {QStringLiteral("text to standard output as a file"), QStringLiteral("out.txt"), QStringLiteral("standard output"),
         [&](const QString& path) { return convertInto(converter, {}, path, textInput); }},
        {QStringLiteral("WAV to standard output as a file"), QStringLiteral("out.wav"), QStringLiteral("standard output"),
         [&](const QString& path) {
             return convertInto(converter, {QStringLiteral("-r"), QStringLiteral("--audio"), QStringLiteral("-")}, path,
                                morseInput);
         }},
    };
    for (const sound::SoundFileFormat format : sound::writableSoundFormats()) {
        const QString extension = sound::soundFormatExtensions(format).front();
        cases.push_back({sound::soundFormatName(format), QStringLiteral("sound.") + extension, {}, soundFile});
    }
    for (const Case& c : cases) run(folder, c);
    return allWell ? 0 : 1;
}
