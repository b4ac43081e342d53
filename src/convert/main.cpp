// tappograph-convert [-r] [--no-prosigns] [-d FILE] [--audio FILE ...] [FILE]: one conversion
// pass of the main window on a file or standard input, written to standard output (or as sound).
#include "convert/SoundOutput.h"
#include "dictionaries/DicList.h"
#include "engine/ConversionPlan.h"
#include "engine/mdlLexiport.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextPieces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

const char* const kUsage =
    "Usage: tappograph-convert [-r] [--no-prosigns] [-d FILE] [--audio FILE [SOUND OPTIONS]] [FILE]\n"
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
    "Sound:\n"
    "%s"
    "\n"
    "Files are read as the program reads them: UTF-8, or Windows-1251 when not valid UTF-8.\n"
    "Exit status: 0 done, 1 a file, a dictionary or the sound file could not be used (nothing\n"
    "is written), 2 wrong usage.\n";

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
    convert::SoundRequest sound;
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
        } else if (QString error; !optionsEnded && convert::takeSoundOption(arguments, i, options.sound, error) !=
                                                         convert::OptionTaken::No) {
            if (!error.isEmpty()) {
                wrongUsage(error);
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
    if (const std::optional<QString> error = convert::checkSoundRequest(options.sound)) {
        wrongUsage(*error);
        return std::nullopt;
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

bool isAscii(const QByteArray& bytes) {
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (std::uint64_t eight; i + 8 <= n; i += 8) {
        std::memcpy(&eight, p + i, 8);
        if (eight & 0x8080'8080'8080'8080u) return false;
    }
    for (; i < n; ++i) {
        if (std::uint8_t(p[i]) >= 0x80) return false;
    }
    return true;
}

// Which characters the upper-cased text of bytes that are all ASCII can hold: each byte is its
// own character, and upper-casing turns a to z into A to Z. A few bytes are looked up with
// memchr; when more are asked for, the bytes are read once into a table.
class AsciiHolds {
public:
    explicit AsciiHolds(const QByteArray& bytes) : bytes_(bytes) {}

    bool operator()(char16_t c) {
        if (c >= 0x80 || (c >= u'a' && c <= u'z')) return false;
        if (c >= u'A' && c <= u'Z') return has(char(c)) || has(char(c - u'A' + u'a'));
        return has(char(c));
    }

private:
    static constexpr int kLookups = 8;

    bool has(char byte) {
        signed char& state = state_[std::size_t(byte)];
        if (state < 0) {
            if (++lookups_ > kLookups) {
                state_.fill(0);
                for (const char b : bytes_) state_[std::size_t(b)] = 1;
            } else {
                state = std::memchr(bytes_.constData(), byte, std::size_t(bytes_.size())) ? 1 : 0;
            }
        }
        return state == 1;
    }

    const QByteArray& bytes_;
    std::array<signed char, 128> state_ = [] {
        std::array<signed char, 128> unknown{};
        unknown.fill(-1);
        return unknown;
    }();
    int lookups_ = 0;
};

// The engine's own report for a dictionary that cannot be used.
bool load(mdlLexiport& engine, const QString& path) {
    engine.IdClear();
    if (const std::optional<ErrorInfo> error = engine.IdLoad(path)) {
        say(QStringLiteral("%1: %2").arg(path, error->description));
        return false;
    }
    return true;
}

// Encodes the pieces as they come and writes them in large blocks.
class Output {
public:
    void write(QStringView piece) {
        const qsizetype at = buffer_.size();
        buffer_.resize(at + encoder_.requiredSpace(piece.size()));
        char* end = encoder_.appendToBuffer(buffer_.data() + at, piece);
        buffer_.resize(end - buffer_.data());
        if (buffer_.size() >= kBlock) flush();
    }
    // False when standard output could not take everything.
    bool finish() {
        flush();
        return ok_ && std::fflush(stdout) == 0;
    }

private:
    static constexpr qsizetype kBlock = qsizetype(1) << 20;

    void flush() {
        if (ok_ && !buffer_.isEmpty()) {
            ok_ = std::fwrite(buffer_.constData(), 1, std::size_t(buffer_.size()), stdout) == std::size_t(buffer_.size());
        }
        buffer_.clear();
    }

    QStringEncoder encoder_{QStringEncoder::Utf8};
    QByteArray buffer_;
    bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool help = false;
    const std::optional<Options> options = parse(QCoreApplication::arguments(), help);
    if (!options) return kWrongUsage;
    if (help) {
        std::printf(kUsage, convert::kSoundUsage);
        return kDone;
    }

    const QDir programFolder(QCoreApplication::applicationDirPath());
    mdlLexiport dictionary;
    if (!load(dictionary, options->dictionary.value_or(defaultDictionary(programFolder)))) return kFailed;
    mdlLexiport prosigns;
    if (options->prosigns && !load(prosigns, programFolder.filePath(QStringLiteral("pros.dic")))) return kFailed;

    const std::optional<QByteArray> bytes = readInput(options->input);
    if (!bytes) return kFailed;

    const int16_t mode = options->reverse ? mdlLexiport::IdModeRightToLeft : mdlLexiport::IdModeLeftToRight;
    const std::shared_ptr<const ConversionPlan> main = dictionary.IdPlan(mode);
    std::shared_ptr<const ConversionPlan> prosignPlan;
    std::vector<const ConversionPlan*> plans{main.get()};
    if (options->prosigns) {
        prosignPlan = prosigns.IdPlan(mdlLexiport::IdModeLeftToRight);
        plans.push_back(prosignPlan.get());
    }

    // The text is decoded, upper-cased and converted piece by piece; it never exists whole.
    // False when the conversion failed (it has been said why).
    const auto pass = [&](const ConversionStream::Sink& sink) {
        text::PieceDecoder decoder(*bytes);
        const ConversionStream::Source source = [&](QString& piece) {
            const bool more = decoder.next(piece);
            piece = text::upperCased(std::move(piece));
            return more;
        };
        ConversionStream::Holds holds = [](char16_t) { return true; };
        if (isAscii(*bytes)) holds = AsciiHolds(*bytes);
        // A long text keeps several processors busy: each of the first scans gets a thread.
        const std::size_t threads =
            bytes->size() > (qsizetype(1) << 20) ? std::clamp(std::thread::hardware_concurrency(), 1u, 4u) : 1;
        try {
            ConversionStream::run(plans, holds, source, sink, threads);
        } catch (const std::length_error&) {
            // The dictionary's replacements keep feeding each other: the text would grow without end.
            say(QStringLiteral("Out of string space"));
            return false;
        }
        return true;
    };
    if (options->sound.wanted()) {
        // The sound of the Morse: the pass's result, or with -r the Morse read.
        const convert::MorseStream morse = [&](const ConversionStream::Sink& sink) {
            if (!options->reverse) return pass(sink);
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
    if (!pass([&](QStringView piece) { output.write(piece); })) return kFailed;
    if (!output.finish()) {
        say(QStringLiteral("cannot write standard output"));
        return kFailed;
    }
    return kDone;
}
