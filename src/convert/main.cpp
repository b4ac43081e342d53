// tappograph-convert [-r] [--no-prosigns] [--compact] [--strict] [-d FILE] [--audio FILE ...] [FILE]:
// one conversion pass of the main window on a file or standard input, written to standard output
// (or as sound); or with --practice a practice text, as sound and as its answer.
#include "convert/ListenInput.h"
#include "convert/OptionValue.h"
#include "convert/PracticeOutput.h"
#include "convert/RecordingInput.h"
#include "convert/SoundOutput.h"
#include "dictionaries/DicList.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/EngineErrors.h"
#include "engine/PassRecipe.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/FileAccess.h"
#include "platform/text/TextPieces.h"
#include "engine/MorseForms.h"
#include "practice/KochCourse.h"
#include "practice/QsoPractice.h"
#include "sound/listen/DecoderLockText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

const char* const kUsage =
    "Usage: tappograph-convert [-r] [--no-prosigns] [--compact] [--strict] [-d FILE]\n"
    "                          [--audio FILE [SOUND OPTIONS]] [FILE | --from-audio FILE]\n"
    "       tappograph-convert --listen [DEVICE] [--seconds N] [--wpm N | --wpm N-M] [--tone HZ]\n"
    "                          [-d FILE] [--no-prosigns]\n"
    "       tappograph-convert (--listen [DEVICE] [--seconds N] | --from-audio FILE)\n"
    "                          --all-signals [--wpm N | --wpm N-M] [-d FILE] [--no-prosigns]\n"
    "       tappograph-convert --practice KIND [PRACTICE OPTIONS] [-d FILE]\n"
    "                          [--audio FILE [SOUND OPTIONS]]\n"
    "\n"
    "Converts FILE, or standard input when FILE is missing or \"-\", the way the main window\n"
    "converts its active pane, and writes the result to standard output in UTF-8:\n"
    "upper-cases the text, converts it with the dictionary (left sides become right sides,\n"
    "or right sides become left sides with -r), then converts the prosigns with pros.dic\n"
    "from the program folder (left sides become right sides).\n"
    "\n"
    "  -d, --dictionary FILE  the dictionary; without it the first dictionary of the list\n"
    "                         kept in the settings, or the first of the default list\n"
    "                         (International.dic, or RuEnT.dic for a Russian interface)\n"
    "                         from the program folder when the list is empty\n"
    "  -r, --reverse          right sides become left sides (Morse code to text)\n"
    "      --no-prosigns      leave out the prosign pass\n"
    "      --compact          write the Morse in the compact form: \".... .. / - .... . .-. .\"\n"
    "                         (not with -r)\n"
    "      --from-audio FILE  read the Morse code of a recording (WAV, FLAC, Ogg Vorbis, ...):\n"
    "                         the strongest tone between 300 and 1500 Hz, at the speed it is\n"
    "                         keyed; its text is written, as with -r. --wpm N and --tone HZ\n"
    "                         lock the speed and the pitch it is read at; --wpm N-M (such\n"
    "                         as 15-25) lets the speed be followed only between N and M\n"
    "      --listen [DEVICE]  read Morse live from an audio input (the system's default, or\n"
    "                         the one named by its description or id; an unknown name lists\n"
    "                         the inputs) and write its text as it is read, a word at a time,\n"
    "                         in lines of up to 72 characters; until --seconds N of sound\n"
    "                         have been read, or Ctrl+C. --wpm and --tone as for --from-audio\n"
    "      --all-signals      with --listen or --from-audio: read every keyed tone between 200\n"
    "                         and 2000 Hz (up to eight at once), each on its own, and write\n"
    "                         the callsigns read as spots, one a line as they are read:\n"
    "                         \"HH:MM:SS  700 Hz  DL1ABC\" (the time of day in UTC, or the\n"
    "                         time into the recording; the pitch to the nearest 10 Hz; two\n"
    "                         blanks apart); each signal's callsigns once. --wpm applies\n"
    "                         to every signal; --tone does not go with it\n"
    "      --strict           fail on the first code that no pair reads or character that\n"
    "                         has no code, naming it and its line\n"
    "  -h, --help             show this text\n"
    "\n"
    "Sound:\n"
    "%s"
    "\n"
    "Practice (a lesson to listen to away from the computer):\n"
    "%s"
    "\n"
    "Conditions on the air (for a practice text's sound):\n"
    "%s"
    "\n"
    "Files are read as the program reads them: UTF-8, or Windows-1251 when not valid UTF-8.\n"
    "With a dictionary whose Morse is in the program's notation (the shipped ones), Morse is\n"
    "also read in the compact form, with the dots and dashes written as \"\u00B7 \u2022 \u2219\" and\n"
    "\"\u2212 \u2013 \u2014 _\", in the block form (\"\u2584 \u2584\u2584\u2584\"), and without the spaces after\n"
    "the last character of a line. A code that no pair reads is written as \"<\u00B7\u00B7\u2013\u00B7\u2013>\";\n"
    "a character with no code gets its own gap in the Morse.\n"
    "Exit status: 0 done, 1 a file, a dictionary, the sound file or the audio input could not\n"
    "be used (or the input went away while listening), standard\n"
    "output could not take it all, the input does not fit in memory (\"Out of string space\"),\n"
    "or with --strict an unknown code or character (nothing is written), 2 wrong usage.\n";

// Messages go to standard error because standard output may be carrying the result. The text is
// passed as an argument, not as the format, so a percent sign in a file name is printed as it is.
void say(const QString& message) {
    std::fprintf(stderr, "tappograph-convert: %s\n", message.toLocal8Bit().constData());
}

// parse calls this for its message and ignores the returned status; main returns the same
// kWrongUsage when parse comes back empty.
int wrongUsage(const QString& message) {
    say(message);
    std::fputs("Try 'tappograph-convert --help'.\n", stderr);
    return kWrongUsage;
}

struct Options {
    std::optional<QString> dictionary;
    bool reverse = false;
    bool prosigns = true;
    bool compact = false;
    bool strict = false;
    std::optional<QString> input;  // nothing or "-": standard input
    std::optional<QString> recording;  // --from-audio FILE
    recording::DecoderLocks locks;     // its --wpm and --tone, or those of --listen
    std::optional<recording::SpeedRange> wpmRange;  // --wpm N-M
    std::optional<convert::ListenRequest> listen;
    std::optional<double> seconds;
    bool allSignals = false;  // --all-signals
    convert::SoundRequest sound;
    convert::PracticeRequest practice;
};

// "--wpm N-M" at arguments[i]: the range (i moves past it); nothing when it is not such an option.
std::optional<recording::SpeedRange> wpmRangeAt(const QStringList& arguments, qsizetype& i) {
    qsizetype at = i;
    bool missing = false;
    const std::optional<QString> value = convert::valueOf(QStringLiteral("--wpm"), arguments, at, missing);
    if (!value || missing) return std::nullopt;
    const std::optional<recording::SpeedRange> range = listen::speedRangeOf(*value);
    if (range) i = at;
    return range;
}

// "--listen [DEVICE]" or "--listen=DEVICE" at arguments[i]: false when it is not that option.
bool takeListen(const QStringList& arguments, qsizetype& i, Options& options) {
    const QString& a = arguments[i];
    if (a.startsWith(QStringLiteral("--listen="))) {
        options.listen.emplace().device = a.mid(qsizetype(sizeof "--listen=") - 1);
        return true;
    }
    if (a != QStringLiteral("--listen")) return false;
    options.listen.emplace();
    if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-')) options.listen->device = arguments[++i];
    return true;
}

// What is wrong with --listen and --seconds beside the other options (nothing when all is well);
// the locks are then in `options.listen`.
std::optional<QString> checkListen(Options& options) {
    if (!options.listen) {
        if (options.seconds) return QStringLiteral("--seconds goes with --listen");
        return std::nullopt;
    }
    const std::optional<QString> other = options.input        ? options.input
                                         : options.recording ? std::optional<QString>(QStringLiteral("--from-audio"))
                                         : options.compact   ? std::optional<QString>(QStringLiteral("--compact"))
                                         : options.strict    ? std::optional<QString>(QStringLiteral("--strict"))
                                         : options.sound.wanted() ? std::optional<QString>(QStringLiteral("--audio"))
                                                                  : std::nullopt;
    if (other) return QStringLiteral("--listen reads what it hears: it does not go with %1").arg(*other);
    options.listen->seconds = options.seconds;
    options.reverse = true;
    return std::nullopt;
}

// What is wrong with --all-signals beside the other options (nothing when all is well).
std::optional<QString> checkAllSignals(Options& options) {
    if (!options.allSignals) return std::nullopt;
    if (!options.listen && !options.recording) {
        return QStringLiteral("--all-signals reads Morse: it goes with --listen or --from-audio");
    }
    if (options.locks.toneHz) return QStringLiteral("--tone locks one pitch: it does not go with --all-signals");
    const std::optional<QString> other = options.sound.wanted() ? std::optional<QString>(QStringLiteral("--audio"))
                                         : options.compact      ? std::optional<QString>(QStringLiteral("--compact"))
                                         : options.strict       ? std::optional<QString>(QStringLiteral("--strict"))
                                                                : std::nullopt;
    if (other) return QStringLiteral("--all-signals writes the callsigns it reads: it does not go with %1").arg(*other);
    if (options.listen) options.listen->allSignals = true;
    return std::nullopt;
}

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
        } else if (!optionsEnded && a == "--compact") {
            options.compact = true;
        } else if (!optionsEnded && a == "--strict") {
            options.strict = true;
        } else if (!optionsEnded && (a == "-d" || a == "--dictionary")) {
            if (++i == arguments.size()) {
                wrongUsage(QStringLiteral("%1 needs a file name").arg(a));
                return std::nullopt;
            }
            options.dictionary = arguments[i];
        } else if (!optionsEnded && a == "--from-audio") {
            if (++i == arguments.size()) {
                wrongUsage(QStringLiteral("%1 needs a file name").arg(a));
                return std::nullopt;
            }
            options.recording = arguments[i];
        } else if (!optionsEnded && a == "--all-signals") {
            options.allSignals = true;
        } else if (!optionsEnded && takeListen(arguments, i, options)) {
        } else if (bool missing = false; !optionsEnded && a.startsWith("--seconds")) {
            const std::optional<QString> value = convert::valueOf(QStringLiteral("--seconds"), arguments, i, missing);
            if (!value) {
                wrongUsage(QStringLiteral("unknown option %1").arg(a));
                return std::nullopt;
            }
            bool number = false;
            const double seconds = value->toDouble(&number);
            if (missing || !number || !std::isfinite(seconds) || seconds <= 0) {
                wrongUsage(QStringLiteral("--seconds needs a number of seconds above 0"));
                return std::nullopt;
            }
            options.seconds = seconds;
        } else if (std::optional<recording::SpeedRange> range; !optionsEnded && (range = wpmRangeAt(arguments, i))) {
            if (const std::optional<QString> error = convert::checkSpeedRange(*range)) {
                wrongUsage(*error);
                return std::nullopt;
            }
            options.wpmRange = range;
        } else if (!optionsEnded && a.startsWith("--dictionary=")) {
            options.dictionary = a.mid(qsizetype(sizeof "--dictionary=") - 1);
        } else if (QString error; !optionsEnded && convert::takeSoundOption(arguments, i, options.sound, error) !=
                                                         convert::OptionTaken::No) {
            if (!error.isEmpty()) {
                wrongUsage(error);
                return std::nullopt;
            }
        } else if (QString wrong; !optionsEnded && convert::takePracticeOption(arguments, i, options.practice, wrong) !=
                                                         convert::PracticeOptionTaken::No) {
            if (!wrong.isEmpty()) {
                wrongUsage(wrong);
                return std::nullopt;
            }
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
    if (const std::optional<QString> error = convert::checkPracticeRequest(options.practice)) {
        wrongUsage(*error);
        return std::nullopt;
    }
    if (options.practice.wanted()) {
        const std::optional<QString> other = options.input         ? options.input
                                              : options.recording ? std::optional<QString>(QStringLiteral("--from-audio"))
                                              : options.listen    ? std::optional<QString>(QStringLiteral("--listen"))
                                              : options.reverse   ? std::optional<QString>(QStringLiteral("-r"))
                                              : options.compact   ? std::optional<QString>(QStringLiteral("--compact"))
                                              : options.strict    ? std::optional<QString>(QStringLiteral("--strict"))
                                                                  : std::nullopt;
        if (other) {
            wrongUsage(QStringLiteral("--practice makes its own text: it does not go with %1").arg(*other));
            return std::nullopt;
        }
        if (!options.practice.conditionOptions.isEmpty() && !options.sound.wanted()) {
            wrongUsage(QStringLiteral("%1 is for the sound: give --audio FILE too").arg(options.practice.conditionOptions.first()));
            return std::nullopt;
        }
    }
    if (const std::optional<QString> error = checkListen(options)) {
        wrongUsage(*error);
        return std::nullopt;
    }
    if (options.wpmRange) {
        if (!options.recording && !options.listen) {
            wrongUsage(QStringLiteral("--wpm with a range of speeds reads Morse: it goes with --from-audio or --listen"));
            return std::nullopt;
        }
        if (options.sound.wpm) {
            wrongUsage(QStringLiteral("--wpm given twice: one speed or one range"));
            return std::nullopt;
        }
        if (options.sound.wanted()) {
            wrongUsage(QStringLiteral("--audio makes its sound at one speed: --wpm takes a range only to read Morse"));
            return std::nullopt;
        }
        options.locks.wpmRange = options.wpmRange;
    }
    if (options.listen) {
        if (options.sound.wpm) options.locks.wpm = *options.sound.wpm;
        if (options.sound.tone) options.locks.toneHz = *options.sound.tone;
        options.sound.wpm = options.sound.tone = std::nullopt;
        options.listen->locks = options.locks;
    }
    if (options.recording) {
        if (options.input) {
            wrongUsage(QStringLiteral("one file at a time (%1 and %2)").arg(*options.recording, *options.input));
            return std::nullopt;
        }
        options.reverse = true;  // the recording's Morse is read back into text
        // The speed and the pitch the user knows lock the reading (and, with --audio, still set
        // the sound).
        if (options.sound.wpm) options.locks.wpm = *options.sound.wpm;
        if (options.sound.tone) options.locks.toneHz = *options.sound.tone;
        if (!options.sound.wanted()) options.sound.wpm = options.sound.tone = std::nullopt;
    }
    if (const std::optional<QString> error = checkAllSignals(options)) {
        wrongUsage(*error);
        return std::nullopt;
    }
    if (options.compact && options.reverse) {
        wrongUsage(QStringLiteral("--compact writes Morse: it does not go with -r"));
        return std::nullopt;
    }
    if (const std::optional<QString> error = convert::checkSoundRequest(options.sound)) {
        wrongUsage(*error);
        return std::nullopt;
    }
    return options;
}

// The dictionary the main window starts with: the first of the stored list, else the first of
// the default list.
QString defaultDictionary(const QDir& programFolder) {
    const SettingsStore store;
    diclist::DicTables tables;
    if (!tables.refill(store).items.isEmpty()) return tables.filePath(1);
    return diclist::defaultList(store, programFolder.path()).front().file;
}

// Opens FILE, or standard input, for reading; false when it cannot (it has been said why).
bool openInput(const std::optional<QString>& input, QFile& in, QString& name) {
    const bool standardInput = !input || *input == "-";
    name = standardInput ? QStringLiteral("standard input") : *input;
    if (standardInput) {
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            say(QStringLiteral("Cannot open %1: %2").arg(name, in.errorString()));
            return false;
        }
        return true;
    }
    const QFileInfo info(name);
    if (!info.exists()) {
        say(QStringLiteral("File not found: %1").arg(name));
        return false;
    }
    if (info.isDir()) {
        say(QStringLiteral("%1 is a folder, not a file").arg(name));
        return false;
    }
    in.setFileName(name);
    if (!in.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("Cannot open %1: %2").arg(name, in.errorString()));
        return false;
    }
    return true;
}

// Whether an open file is a regular file read from its start, which can be read twice.
bool isRegularFileAtStart(const QFile& in) {
    struct stat status {};
    return ::fstat(in.handle(), &status) == 0 && S_ISREG(status.st_mode) && ::lseek(in.handle(), 0, SEEK_CUR) == 0;
}

// The bytes of an open file.
std::optional<QByteArray> readAll(QFile& in, const QString& name) {
    QByteArray bytes;
    try {
        bytes = engine::outOfMemoryIsAnError([&] { return in.readAll(); });
    } catch (const RaisedError& error) {
        say(QStringLiteral("%1: %2").arg(name, error.info().description));  // more than memory holds
        return std::nullopt;
    }
    if (in.error() != QFileDevice::NoError) {
        say(QStringLiteral("Cannot read %1: %2").arg(name, in.errorString()));
        return std::nullopt;
    }
    return bytes;
}

// The recipe's dictionaries loaded; the engine's own report for the first that cannot be used.
bool loaded(engine::PassMaker& passMaker, const engine::PassRecipe& recipe) {
    const engine::PassLoad result = passMaker.load(recipe);
    for (const auto& [path, error] : {std::pair{recipe.dictionary, result.dictionary}, std::pair{recipe.prosigns, result.prosigns}}) {
        if (!error) continue;
        say(QStringLiteral("%1: %2").arg(path, error->description));
        return false;
    }
    return true;
}

// The engine's own report for a dictionary that cannot be used.
bool load(engine::DictionaryEngine& engine, const QString& path) {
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
        char* to = buffer_.data() + at;
        // The plain ASCII in front (Morse is all of it) is copied byte by byte, unless the
        // encoder still holds the first half of a surrogate pair.
        const qsizetype ascii = highSurrogateHeld_ ? 0 : asciiFront(piece, to);
        char* end = to + ascii;
        if (ascii < piece.size()) {
            end = encoder_.appendToBuffer(end, piece.sliced(ascii));
            highSurrogateHeld_ = piece.back().isHighSurrogate();
        }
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
        if (std::fflush(stdout) != 0) return failWritingOut(errno);
        return true;
    }

    const QString& error() const { return error_; }

private:
    // Small, so that the result held costs no more memory than a few pieces of it.
    static constexpr qsizetype kHeldInMemory = qsizetype(1) << 20;
    static constexpr qsizetype kBlock = qsizetype(1) << 20;

    // Copies the ASCII characters at the front of `piece` to `to`; returns how many there are.
    static qsizetype asciiFront(QStringView piece, char* to) {
        const char16_t* from = piece.utf16();
        const qsizetype n = piece.size();
        qsizetype i = 0;
        for (std::uint64_t four; i + 4 <= n; i += 4) {
            std::memcpy(&four, from + i, sizeof four);
            if (four & 0xFF80'FF80'FF80'FF80u) break;
            for (int k = 0; k < 4; ++k) to[i + k] = char(from[i + k]);
        }
        for (; i < n && from[i] < 0x80; ++i) to[i] = char(from[i]);
        return i;
    }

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
        buffer_.resize(0);  // keeps its room for the next pieces
    }

    bool put(const QByteArray& bytes) {
        if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size())) {
            return failWritingOut(errno);
        }
        return true;
    }

    // Standard output as a file is cut back to where the result began: no half of it stays.
    bool failWritingOut(int errorNumber) {
        fail(QStringLiteral("cannot write standard output: %1").arg(text::systemReason(errorNumber ? errorNumber : EIO)));
        std::clearerr(stdout);
        text::cutStandardOutputBackTo(startOfOutput_);
        return false;
    }

    bool fail(const QString& reason) {
        // The first reason is kept, since later errors may just follow from it. The return value
        // is always false, so that callers can write "return fail(...)".
        if (error_.isEmpty()) error_ = reason;
        buffer_.clear();
        return false;
    }

    QStringEncoder encoder_{QStringEncoder::Utf8};
    bool highSurrogateHeld_ = false;
    QByteArray buffer_;
    std::unique_ptr<QTemporaryFile> spill_;
    QString error_;
    const qint64 startOfOutput_ = text::standardOutputFileStart();
};

}  // namespace

int convertMain(int argc, char** argv);
int practiceMain(const Options& options);

// Memory that runs out anywhere is an error of its own, not an abort.
int main(int argc, char** argv) {
    try {
        return convertMain(argc, argv);
    } catch (const std::bad_alloc&) {
        say(engine::outOfStringSpace().description);
        return kFailed;
    }
}

int convertMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool help = false;
    const std::optional<Options> options = parse(QCoreApplication::arguments(), help);
    if (!options) return kWrongUsage;
    if (help) {
        std::printf(kUsage, convert::kSoundUsage, convert::kPracticeUsage, convert::kConditionsUsage);
        return kDone;
    }
    if (options->practice.wanted()) return practiceMain(*options);

    const QDir programFolder(QCoreApplication::applicationDirPath());
    const engine::PassRecipe recipe{options->dictionary.value_or(defaultDictionary(programFolder)),
                                    options->prosigns ? engine::prosignFile(programFolder.path()) : QString(),
                                    options->reverse ? engine::PairDirection::RightToLeft : engine::PairDirection::LeftToRight,
                                    options->compact ? engine::morse::Layout::Compact : engine::morse::Layout::Spaced};
    engine::PassMaker passMaker;
    if (!loaded(passMaker, recipe)) return kFailed;

    if (options->listen) {
        try {
            engine::PassRecipe heard = recipe;
            heard.mode = engine::PairDirection::RightToLeft;
            heard.layout = engine::morse::Layout::Spaced;
            const int status = convert::listen(*options->listen, passMaker.pass(heard), say);
            // Qt Multimedia's sound-server connection is torn down by a static destructor while
            // its own thread may still be answering the server, which aborts now and then. All
            // is written and flushed: the process ends here, without those destructors.
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(status);
        } catch (const RaisedError& error) {
            say(error.info().description);
            return kFailed;
        }
    }

    if (options->recording && options->allSignals) {
        try {
            return convert::spotRecording(*options->recording, options->locks, passMaker.pass(recipe), say);
        } catch (const RaisedError& error) {
            say(error.info().description);
            return kFailed;
        }
    }

    std::optional<engine::ConversionPass> prepared;
    try {
        prepared.emplace(passMaker.pass(recipe));
    } catch (const RaisedError& error) {
        say(error.info().description);  // not memory enough for the dictionary's plans
        return kFailed;
    }
    const engine::ConversionPass& pass = *prepared;

    // The input: a regular file is read piece by piece where the pass allows, anything else whole.
    QFile in;
    QString inputName;
    std::optional<QByteArray> bytes;
    std::optional<text::PieceDecoder> fromFile;
    if (options->recording) {
        bytes = convert::morseOfRecording(*options->recording, options->locks, say);
        if (!bytes) return kFailed;
    } else {
        if (!openInput(options->input, in, inputName)) return kFailed;
        if (pass.streamsFromFiles() && !options->sound.wanted() && isRegularFileAtStart(in)) {
            fromFile.emplace(in);
            if (!fromFile->readError().isEmpty()) {
                say(QStringLiteral("Cannot read %1: %2").arg(inputName, fromFile->readError()));
                return kFailed;
            }
        } else if (!(bytes = readAll(in, inputName))) {
            return kFailed;
        }
    }
    const qint64 inputSize = fromFile ? fromFile->size() : bytes->size();
    // A long text may keep several processors busy: where the pass does not run as one
    // automaton, each of its first scans gets a thread.
    const std::size_t threads =
        inputSize > (qint64(1) << 20) ? std::clamp(std::thread::hardware_concurrency(), 1u, 4u) : 1;
    std::optional<engine::morse::Unknown> unknown;
    // The whole pass into `sink`; false when it failed (it has been said why).
    const auto runPass = [&](const engine::ConversionPass::Sink& sink) {
        try {
            std::optional<text::PieceDecoder> whole;
            text::PieceDecoder& decoder = fromFile ? *fromFile : whole.emplace(*bytes);
            pass.stream(decoder, sink, threads, options->strict ? &unknown : nullptr);
        } catch (const RaisedError& error) {
            // The dictionary's replacements keep feeding each other: the text would grow without end.
            say(error.info().description);
            return false;
        }
        if (fromFile && !fromFile->readError().isEmpty()) {
            say(QStringLiteral("Cannot read %1: %2").arg(inputName, fromFile->readError()));
            return false;
        }
        if (options->strict && unknown) {
            say(unknown->message());
            return false;
        }
        return true;
    };
    if (options->sound.wanted()) {
        // The sound of the Morse: the pass's result, or with -r the Morse read.
        const convert::MorseStream morse = [&](const engine::ConversionPass::Sink& sink) {
            if (!options->reverse) return runPass(sink);
            text::PieceDecoder decoder(*bytes);
            for (bool more = true; more;) {
                QString piece;
                more = decoder.next(piece);
                sink(piece);
            }
            return true;
        };
        return convert::writeSound(options->sound, morse);
    }
    Output output;
    if (!runPass([&](QStringView piece) { output.write(piece); })) return kFailed;
    if (!output.finish()) {
        say(output.error());
        return kFailed;
    }
    return kDone;
}

namespace {

// Writes `text` to standard output in UTF-8; false when standard output did not take it all.
bool writeOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        say(QStringLiteral("cannot write standard output: %1").arg(text::systemReason(errno ? errno : EIO)));
        return false;
    }
    return true;
}

}  // namespace

// The answer file of a practice text, held beside its name until the sound is whole: a sound
// that fails leaves the old answer as it was.
class AnswerFile {
public:
    // False when it cannot be written (it has been said why).
    bool prepare(const QString& path, const QByteArray& bytes) {
        text::FileProblem problem = file_.open(path);
        for (qsizetype at = 0; !problem && at < bytes.size();) {
            const ssize_t n = ::write(file_.handle(), bytes.constData() + at, std::size_t(bytes.size() - at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) problem = {text::FileFailure::CannotWrite, path, text::systemReason(n < 0 ? errno : ENOSPC)};
            else at += n;
        }
        return told(problem);
    }
    bool commit() { return told(file_.commit()); }

private:
    static bool told(const text::FileProblem& problem) {
        if (problem) say(problem.message());
        return !problem;
    }
    text::AtomicFile file_;
};

// The Morse of another station calling on the frequency, in Latin letters whatever the
// practice's alphabet; nothing when the dictionary cannot be used (it has been said why).
std::optional<QString> otherStationMorse(const QDir& programFolder, quint32 seed) {
    engine::DictionaryEngine dictionary;
    if (!load(dictionary, programFolder.filePath(practice::dictionaryFileFor(practice::Alphabet::Latin)))) return std::nullopt;
    try {
        const engine::ConversionPass pass(dictionary, nullptr, engine::PairDirection::LeftToRight,
                                          engine::morse::Layout::Spaced);
        return engine::morse::plainSpaces(pass.run(practice::otherStationText(seed)));
    } catch (const RaisedError& error) {
        say(error.info().description);
        return std::nullopt;
    }
}

// A practice text: its sound (--audio) or the text on standard output, and its answer file.
// The answer takes its name once the sound is whole; a sound whose answer then cannot take its
// name is removed again, so that no lesson is left beside another lesson's answer.
int practiceMain(const Options& options) {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // One seed for the text and its conditions, so that --seed gives the same sound again.
    convert::PracticeRequest request = options.practice;
    if (!request.seed) request.seed = QRandomGenerator::global()->generate();
    const convert::PracticeText practice =
        convert::practiceText(request, convert::overallWpm(options.sound), programFolder.path());
    if (!practice.error.isEmpty()) {
        say(practice.error);
        return kFailed;
    }
    const QString text = practice.text + u'\n';
    std::optional<AnswerFile> answer;
    if (options.practice.answer && !answer.emplace().prepare(*options.practice.answer, text.toUtf8())) return kFailed;
    if (!options.sound.wanted()) return (!answer || answer->commit()) && writeOut(text) ? kDone : kFailed;

    engine::DictionaryEngine dictionary;
    const QString file = options.dictionary.value_or(
        programFolder.filePath(practice::dictionaryFileFor(options.practice.alphabet)));
    if (!load(dictionary, file)) return kFailed;
    QString morse;
    try {
        const engine::ConversionPass pass(dictionary, nullptr, engine::PairDirection::LeftToRight, engine::morse::Layout::Spaced);
        if (const std::optional<engine::morse::Unknown> unknown = pass.firstUnknown(text)) {
            say(QStringLiteral("%1: %2").arg(file, unknown->message()));
            return kFailed;
        }
        morse = pass.run(text);
    } catch (const RaisedError& error) {
        say(error.info().description);
        return kFailed;
    }
    sound::AirConditions conditions = request.conditions;
    conditions.seed = *request.seed;
    if (request.conditionOptions.contains(QStringLiteral("--qrm"))) {
        const std::optional<QString> other = otherStationMorse(programFolder, *request.seed);
        if (!other) return kFailed;
        conditions.qrmMorse = *other;
    }
    const int status = conditions.any() ? convert::writeSound(options.sound, morse, conditions)
                                        : convert::writeSound(options.sound, [&](const engine::ConversionPass::Sink& sink) {
                                              sink(morse);
                                              return true;
                                          });
    if (status != kDone) return status;
    if (answer && !answer->commit()) {
        if (*options.sound.file != "-") QFile::remove(*options.sound.file);
        return kFailed;
    }
    return kDone;
}
