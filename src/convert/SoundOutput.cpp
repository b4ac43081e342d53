#include "convert/SoundOutput.h"

#include "convert/OptionValue.h"
#include "platform/settings/SettingsStore.h"
#include "sound/MorseNotation.h"
#include "sound/MorseTiming.h"
#include "sound/SoundFileWriter.h"
#include "sound/SoundSettings.h"
#include "sound/ToneGenerator.h"

#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace convert {

const char* const kSoundUsage =
    "      --audio FILE       write the sound of the Morse instead of the text: WAV, FLAC,\n"
    "                         Ogg Vorbis (.ogg, .oga) or MP3 after the name's extension;\n"
    "                         \"-\" writes WAV to standard output. The Morse is the result of\n"
    "                         the pass, or with -r the Morse read\n"
    "      --wpm N            character speed, 5 to 99 words per minute (default: the sound\n"
    "                         speed of the settings, else 20)\n"
    "      --farnsworth N     overall speed, 2 up to the character speed: the gaps between\n"
    "                         characters and words are stretched to it (0: none)\n"
    "      --extra-word-space N\n"
    "                         N dots of the character speed added to every word gap,\n"
    "                         0 to 99 (default 0)\n"
    "      --tone HZ          pitch, 300 to 1500 Hz (default 600)\n"
    "      --rate HZ          sample rate, 8000 to 192000 (default 44100)\n"
    "      --volume V         loudness, 0 to 1 (default 0.8)\n";

namespace {

// One option with a whole number: the member pointer says which field of the request receives it,
// and low and high are themselves allowed.
struct WholeOption {
    const char* name;
    std::optional<int> SoundRequest::*field;
    int low, high;
};

const WholeOption kWholeOptions[] = {
    {"--wpm", &SoundRequest::wpm, sound::ToneSettings::MinWpm, sound::ToneSettings::MaxWpm},
    {"--farnsworth", &SoundRequest::farnsworth, 0, sound::ToneSettings::MaxWpm},
    {"--extra-word-space", &SoundRequest::extraWordSpace, 0, sound::ToneSettings::MaxExtraWordSpace},
    {"--tone", &SoundRequest::tone, sound::ToneSettings::MinPitch, sound::ToneSettings::MaxPitch},
    {"--rate", &SoundRequest::rate, sound::ToneSettings::MinSampleRate, sound::ToneSettings::MaxSampleRate},
};

void say(const QString& message) {
    std::fprintf(stderr, "tappograph-convert: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

// No leaves i and the request alone, so the argument can still be tried as something else. Wrong
// comes with a message in error, and the request is not changed.
OptionTaken takeSoundOption(const QStringList& arguments, qsizetype& i, SoundRequest& request, QString& error) {
    bool missing = false;
    if (const std::optional<QString> file = valueOf(QStringLiteral("--audio"), arguments, i, missing)) {
        if (missing || file->isEmpty()) {
            error = QStringLiteral("--audio needs a file name (\"-\" for standard output)");
            return OptionTaken::Wrong;
        }
        request.file = *file;
        return OptionTaken::Yes;
    }
    for (const WholeOption& option : kWholeOptions) {
        const std::optional<QString> text = valueOf(QString::fromLatin1(option.name), arguments, i, missing);
        if (!text) continue;
        bool ok = false;
        // Without a value ok stays false, so the range message below appears, with no text quoted.
        // --wpm 70 is refused as above the limit and 12.5 as no whole number.
        const int value = missing ? 0 : text->trimmed().toInt(&ok);
        if (!ok || value < option.low || value > option.high) {
            error = QStringLiteral("%1 needs a whole number from %2 to %3%4")
                        .arg(QString::fromLatin1(option.name))
                        .arg(option.low)
                        .arg(option.high)
                        .arg(missing ? QString() : QStringLiteral(", not \"%1\"").arg(*text));
            return OptionTaken::Wrong;
        }
        request.*option.field = value;
        return OptionTaken::Yes;
    }
    if (const std::optional<QString> text = valueOf(QStringLiteral("--volume"), arguments, i, missing)) {
        bool ok = false;
        const double value = missing ? 0 : text->trimmed().toDouble(&ok);
        if (!ok || !(value >= 0 && value <= 1)) {
            error = QStringLiteral("--volume needs a number from 0 to 1%1")
                        .arg(missing ? QString() : QStringLiteral(", not \"%1\"").arg(*text));
            return OptionTaken::Wrong;
        }
        request.volume = value;
        return OptionTaken::Yes;
    }
    return OptionTaken::No;
}

std::optional<QString> checkSoundRequest(const SoundRequest& request) {
    if (!request.file) {
        for (const auto& [given, name] : {std::pair{request.wpm.has_value(), "--wpm"},
                                          std::pair{request.farnsworth.has_value(), "--farnsworth"},
                                          std::pair{request.extraWordSpace.has_value(), "--extra-word-space"},
                                          std::pair{request.tone.has_value(), "--tone"},
                                          std::pair{request.rate.has_value(), "--rate"},
                                          std::pair{request.volume.has_value(), "--volume"}}) {
            if (given) return QStringLiteral("%1 is for the sound: give --audio FILE too").arg(QString::fromLatin1(name));
        }
        return std::nullopt;
    }
    const std::optional<sound::SoundFileFormat> format = sound::soundFormatForFileName(*request.file);
    if (!format) {
        return QStringLiteral("%1: unknown kind of sound file (the name must end in .wav, .flac, .ogg, .oga or .mp3)")
            .arg(*request.file);
    }
    if (!sound::canWriteSoundFormat(*format)) {
        return QStringLiteral("%1: the installed libsndfile cannot write %2")
            .arg(*request.file, sound::soundFormatName(*format));
    }
    if (request.wpm && request.farnsworth && *request.farnsworth > *request.wpm) {
        return QStringLiteral("--farnsworth %1 is above the character speed --wpm %2: the overall speed cannot be higher")
            .arg(*request.farnsworth)
            .arg(*request.wpm);
    }
    if (request.farnsworth && *request.farnsworth > 0 && *request.farnsworth < sound::ToneSettings::MinFarnsworthWpm) {
        return QStringLiteral("--farnsworth needs 0 or a whole number from %1 to %2")
            .arg(sound::ToneSettings::MinFarnsworthWpm)
            .arg(sound::ToneSettings::MaxWpm);
    }
    return std::nullopt;
}

namespace {

// The stored sound settings with the options given over them.
sound::ToneSettings toneFor(const SoundRequest& request) {
    const SettingsStore store;
    sound::ToneSettings tone = sound::SoundSettings::read(store).tone(request.rate.value_or(sound::ToneSettings::DefaultSampleRate));
    if (request.wpm) tone.wpm = *request.wpm;
    if (request.farnsworth) tone.farnsworthWpm = *request.farnsworth;
    if (request.extraWordSpace) tone.extraWordSpace = *request.extraWordSpace;
    if (request.tone) tone.pitch = *request.tone;
    if (request.volume) tone.volume = *request.volume;
    return tone;
}

// The form of the Morse and how many samples it sounds as, in one pass.
struct MorseSurvey {
    sound::MorseForm form;
    std::int64_t samples;
};

// The form is settled after the whole text has been read, so both readings are measured side by
// side and the matching one is chosen. This saves another run of the stream.
std::optional<MorseSurvey> survey(const MorseStream& morse, const sound::ToneSettings& tone) {
    sound::MorseFormDetector detector;
    sound::MorseReader spaced(sound::MorseForm::Spaced), compact(sound::MorseForm::Compact);
    sound::MorseLength spacedLength(tone), compactLength(tone);
    const sound::MorseReader::Emit addSpaced = [&](const sound::MorseSymbol& s) { spacedLength.add(s); };
    const sound::MorseReader::Emit addCompact = [&](const sound::MorseSymbol& s) { compactLength.add(s); };
    const bool ok = morse([&](QStringView piece) {
        detector.read(piece);
        spaced.read(piece, addSpaced);
        compact.read(piece, addCompact);
    });
    if (!ok) return std::nullopt;
    // finish() lets the readers emit what they still hold, so it must come before the lengths are
    // taken.
    spaced.finish(addSpaced);
    compact.finish(addCompact);
    const sound::MorseForm form = detector.form();
    return MorseSurvey{form, form == sound::MorseForm::Spaced ? spacedLength.samples() : compactLength.samples()};
}

}  // namespace

int overallWpm(const SoundRequest& request) {
    const sound::ToneSettings tone = toneFor(request);
    return tone.effectiveFarnsworthWpm() > 0 ? tone.effectiveFarnsworthWpm() : tone.wpm;
}

int writeSound(const SoundRequest& request, const MorseStream& morse) {
    const sound::ToneSettings tone = toneFor(request);
    // A first pass finds the form of the Morse and the length of its sound (which a WAV header
    // on a pipe needs before the samples); the second makes the samples.
    const std::optional<MorseSurvey> found = survey(morse, tone);
    if (!found) return 1;

    sound::SoundFileWriter writer;
    // The count comes from a survey with the same tone settings, so survey and generator must
    // agree on the durations.
    if (!writer.open(*request.file, tone.sampleRate, found->samples)) {
        say(writer.errorString());
        return 1;
    }
    sound::MorseReader reader(found->form);
    sound::ToneGenerator generator(tone);
    const sound::MorseReader::Emit append = [&](const sound::MorseSymbol& s) { generator.append(s); };
    std::vector<float> block(std::size_t(1) << 16);
    bool writing = true;
    // Renders until the generator has no more samples ready. A failed write clears writing, which
    // ends this loop and makes later pieces do nothing.
    const auto drain = [&] {
        while (writing) {
            const qsizetype got = generator.render(block.data(), qsizetype(block.size()));
            if (got == 0) break;
            writing = writer.write(block.data(), got);
        }
    };
    const bool ok = morse([&](QStringView piece) {
        if (!writing) return;
        reader.read(piece, append);
        drain();
    });
    // The end of the text can release more symbols, so the generator is emptied once more.
    reader.finish(append);
    drain();
    // A stream that broke off cancels the output instead of committing part of the Morse. It gets
    // no message here, just the exit code 1.
    if (!ok) {
        writer.cancel();
        return 1;
    }
    if (!writing || !writer.commit()) {
        say(writer.errorString());
        return 1;
    }
    return 0;
}

int writeSound(const SoundRequest& request, const QString& morse, const sound::AirConditions& conditions) {
    sound::AirSound sound(morse, toneFor(request), conditions, 0, -1, sound::MorseForm::Spaced);
    sound::SoundFileWriter writer;
    if (!writer.open(*request.file, sound.sampleRate(), sound.totalSamples())) {
        say(writer.errorString());
        return 1;
    }
    std::vector<float> block(std::size_t(1) << 16);
    for (qsizetype got; (got = sound.read(block.data(), qsizetype(block.size()))) > 0;) {
        if (!writer.write(block.data(), got)) {
            say(writer.errorString());
            return 1;
        }
    }
    if (!writer.commit()) {
        say(writer.errorString());
        return 1;
    }
    return 0;
}

}  // namespace convert
