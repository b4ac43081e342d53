// tappograph-convert [-r] [--no-prosigns] [-d FILE] [FILE]: one conversion pass of the main
// window on a file or standard input, written to standard output.
#include "dictionaries/DicList.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

const char* const kUsage =
    "Usage: tappograph-convert [-r] [--no-prosigns] [-d FILE] [FILE]\n"
    "\n"
    "Converts FILE, or standard input when FILE is missing or \"-\", the way the main window\n"
    "converts its active pane, and writes the result to standard output in UTF-8:\n"
    "upper-cases the text, converts it with the dictionary (left sides become right sides,\n"
    "or right sides become left sides with -r), then converts the prosigns with pros.dic\n"
    "from the program folder (left sides become right sides).\n"
    "\n"
    "  -d, --dictionary FILE  the dictionary; without it the first dictionary of the list\n"
    "                         kept in the settings, or RuEnT.dic from the program folder\n"
    "                         when the list is empty\n"
    "  -r, --reverse          right sides become left sides (Morse code to text)\n"
    "      --no-prosigns      leave out the prosign pass\n"
    "  -h, --help             show this text\n"
    "\n"
    "Files are read as the program reads them: UTF-8, or Windows-1251 when not valid UTF-8.\n"
    "Exit status: 0 done, 1 a file or a dictionary could not be used (nothing is written),\n"
    "2 wrong usage.\n";

void say(const QString& message) {
    std::fprintf(stderr, "tappograph-convert: %s\n", message.toLocal8Bit().constData());
}

int wrongUsage(const QString& message) {
    say(message);
    std::fputs("Try 'tappograph-convert --help'.\n", stderr);
    return kWrongUsage;
}

struct Options {
    std::optional<QString> dictionary;
    bool reverse = false;
    bool prosigns = true;
    std::optional<QString> input;  // nothing or "-": standard input
};

// Nothing when the arguments are wrong (the reason has been said), else the options.
std::optional<Options> parse(const QStringList& arguments, bool& help) {
    Options options;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!optionsEnded && (a == "-h" || a == "--help")) {
            help = true;
        } else if (!optionsEnded && (a == "-r" || a == "--reverse")) {
            options.reverse = true;
        } else if (!optionsEnded && a == "--no-prosigns") {
            options.prosigns = false;
        } else if (!optionsEnded && (a == "-d" || a == "--dictionary")) {
            if (++i == arguments.size()) {
                wrongUsage(QStringLiteral("%1 needs a file name").arg(a));
                return std::nullopt;
            }
            options.dictionary = arguments[i];
        } else if (!optionsEnded && a.startsWith("--dictionary=")) {
            options.dictionary = a.mid(qsizetype(sizeof "--dictionary=") - 1);
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.startsWith('-') && a != "-") {
            wrongUsage(QStringLiteral("unknown option %1").arg(a));
            return std::nullopt;
        } else if (options.input) {
            wrongUsage(QStringLiteral("one file at a time (%1 and %2)").arg(*options.input, a));
            return std::nullopt;
        } else {
            options.input = a;
        }
    }
    return options;
}

// The dictionary the main window starts with: the first of the stored list, else the default.
QString defaultDictionary(const QDir& programFolder) {
    const SettingsStore store;
    diclist::DicTables tables;
    if (!tables.Refill(store).items.isEmpty()) return tables.GetDic(1);
    return programFolder.filePath(QStringLiteral("RuEnT.dic"));
}

// The bytes of FILE or of standard input.
std::optional<QByteArray> readInput(const std::optional<QString>& input) {
    const bool standardInput = !input || *input == "-";
    const QString name = standardInput ? QStringLiteral("standard input") : *input;
    QFile in;
    if (standardInput) {
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            say(QStringLiteral("Cannot open %1: %2").arg(name, in.errorString()));
            return std::nullopt;
        }
    } else {
        const QFileInfo info(name);
        if (!info.exists()) {
            say(QStringLiteral("File not found: %1").arg(name));
            return std::nullopt;
        }
        if (info.isDir()) {
            say(QStringLiteral("%1 is a folder, not a file").arg(name));
            return std::nullopt;
        }
        in.setFileName(name);
        if (!in.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("Cannot open %1: %2").arg(name, in.errorString()));
            return std::nullopt;
        }
    }
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        say(QStringLiteral("Cannot read %1: %2").arg(name, in.errorString()));
        return std::nullopt;
    }
    return bytes;
}

// The engine's own report for a dictionary that cannot be used.
bool load(DictionaryEngine& engine, const QString& path) {
    engine.clear();
    if (const std::optional<ErrorInfo> error = engine.load(path)) {
        say(QStringLiteral("%1: %2").arg(path, error->description));
        return false;
    }
    return true;
}

// Encodes the pieces as they come and holds them until the conversion has succeeded, so that a
// conversion that fails writes nothing: in memory up to kHeldInMemory bytes, beyond that in a
// temporary file. finish() then writes everything to standard output.
class Output {
public:
    void write(QStringView piece) {
        if (!error_.isEmpty()) return;
        const qsizetype at = buffer_.size();
        buffer_.resize(at + encoder_.requiredSpace(piece.size()));
        char* end = encoder_.appendToBuffer(buffer_.data() + at, piece);
        buffer_.resize(end - buffer_.data());
        if (buffer_.size() >= kHeldInMemory) moveToFile();
    }

    // False when the result could not be held or standard output could not take it all; the
    // reason is error().
    bool finish() {
        if (!error_.isEmpty()) return false;
        if (spill_) {
            moveToFile();
            if (!error_.isEmpty()) return false;
            if (!spill_->seek(0)) {
                return fail(QStringLiteral("cannot read back the result: %1").arg(spill_->errorString()));
            }
            for (QByteArray block; !(block = spill_->read(kBlock)).isEmpty();) {
                if (!put(block)) return false;
            }
            if (spill_->error() != QFileDevice::NoError) {
                return fail(QStringLiteral("cannot read back the result: %1").arg(spill_->errorString()));
            }
        } else if (!put(buffer_)) {
            return false;
        }
        if (std::fflush(stdout) != 0) return fail(QStringLiteral("cannot write standard output"));
        return true;
    }

    const QString& error() const { return error_; }

private:
    static constexpr qsizetype kHeldInMemory = qsizetype(64) << 20;
    static constexpr qsizetype kBlock = qsizetype(1) << 20;

    void moveToFile() {
        if (!spill_) {
            const QString pattern = QDir(QDir::tempPath()).filePath(QStringLiteral("tappograph-convert-XXXXXX"));
            spill_ = std::make_unique<QTemporaryFile>(pattern);
            if (!spill_->open()) {
                fail(QStringLiteral("cannot hold the result in a temporary file: %1").arg(spill_->errorString()));
                return;
            }
        }
        if (spill_->write(buffer_) != buffer_.size()) {
            fail(QStringLiteral("cannot hold the result in a temporary file: %1").arg(spill_->errorString()));
            return;
        }
        buffer_.clear();
    }

    bool put(const QByteArray& bytes) {
        if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size())) {
            return fail(QStringLiteral("cannot write standard output"));
        }
        return true;
    }

    bool fail(const QString& reason) {
        if (error_.isEmpty()) error_ = reason;
        buffer_.clear();
        return false;
    }

    QStringEncoder encoder_{QStringEncoder::Utf8};
    QByteArray buffer_;
    std::unique_ptr<QTemporaryFile> spill_;
    QString error_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool help = false;
    const std::optional<Options> options = parse(QCoreApplication::arguments(), help);
    if (!options) return kWrongUsage;
    if (help) {
        std::fputs(kUsage, stdout);
        return kDone;
    }

    const QDir programFolder(QCoreApplication::applicationDirPath());
    DictionaryEngine dictionary;
    if (!load(dictionary, options->dictionary.value_or(defaultDictionary(programFolder)))) return kFailed;
    DictionaryEngine prosigns;
    if (options->prosigns && !load(prosigns, programFolder.filePath(QStringLiteral("pros.dic")))) return kFailed;

    const std::optional<QByteArray> bytes = readInput(options->input);
    if (!bytes) return kFailed;

    const int16_t mode = options->reverse ? DictionaryEngine::ModeRightToLeft : DictionaryEngine::ModeLeftToRight;
    // A long text may keep several processors busy: where the pass does not run as one
    // automaton, each of its first scans gets a thread.
    const std::size_t threads =
        bytes->size() > (qsizetype(1) << 20) ? std::clamp(std::thread::hardware_concurrency(), 1u, 4u) : 1;
    Output output;
    try {
        const ConversionPass pass(dictionary, options->prosigns ? &prosigns : nullptr, mode);
        pass.stream(*bytes, [&](QStringView piece) { output.write(piece); }, threads);
    } catch (const RaisedError& error) {
        // The dictionary's replacements keep feeding each other (the text would grow without
        // end), or there is not memory enough.
        say(error.info().description);
        return kFailed;
    }
    if (!output.finish()) {
        say(output.error());
        return kFailed;
    }
    return kDone;
}
