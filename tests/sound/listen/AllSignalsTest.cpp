// Every signal at once: two stations at their own speeds and pitches, keyed over each other,
// read into lines of their own, with the callsigns they send picked out.
#include "sound/listen/AllSignals.h"
#include "sound/listen/Callsigns.h"
#include "sound/listen/SignalSpots.h"
#include "sound/recording/KeyedTone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using keying_test::ShippedMorse;
using listen::AllSignalsReader;
using listen::SignalNews;

namespace {

struct Station {
    QString text;
    int wpm, pitch;
    double startSeconds;
    QString call = {};  // the callsign it sends
};

// The stations' sounds made by the program's tone generator, added together, with a little noise.
std::vector<float> onTheAir(const std::vector<Station>& stations, int rate, double tailSeconds = 1) {
    const ShippedMorse morse("International.dic");
    std::vector<float> mixed;
    for (const Station& s : stations) {
        sound::ToneSettings settings;
        settings.wpm = s.wpm;
        settings.pitch = s.pitch;
        settings.sampleRate = rate;
        settings.volume = 0.3;
        recording_test::mixInto(mixed, recording_test::generatedSound(morse.toMorse(s.text), settings, s.startSeconds), 0);
    }
    mixed.resize(mixed.size() + std::size_t(tailSeconds * rate), 0.0f);
    recording_test::addNoise(mixed, rate, 0.3, 20, 500, 7);
    return mixed;
}

struct Line {
    double hz = 0;
    QString morse;
    bool ended = false;
};

// Reads `samples` in blocks of random sizes up to `largest`; the lines by their number.
std::map<int, Line> readAll(const std::vector<float>& samples, double rate, std::size_t largest, std::uint32_t seed = 1) {
    AllSignalsReader reader(rate);
    std::mt19937 random(seed);
    std::map<int, Line> lines;
    auto take = [&] {
        for (const SignalNews& news : reader.takeNews()) {
            Line& line = lines[news.line];
            line.hz = news.hz;
            if (news.kind == SignalNews::Kind::Read) line.morse += news.morse;
            if (news.kind == SignalNews::Kind::Ended) line.ended = true;
            EXPECT_FALSE(line.ended && news.kind != SignalNews::Kind::Ended) << "news after the end of line " << news.line;
        }
    };
    for (std::size_t at = 0; at < samples.size();) {
        const std::size_t n = std::min<std::size_t>(samples.size() - at, 1 + random() % largest);
        reader.feed(std::span(samples).subspan(at, n));
        take();
        at += n;
    }
    reader.finish();
    take();
    return lines;
}

}  // namespace

// Two stations overlapping in time, at different speeds and pitches: each is read whole in its
// own line, labelled with its pitch, and its callsign is picked out of its line alone.
TEST(AllSignalsTest, TwoStationsOverEachOtherAreReadIntoTheirOwnLines) {
    const ShippedMorse morse("International.dic");
    const Station first{"CQ CQ DE DL1ABC DL1ABC K", 18, 650, 0.5, "DL1ABC"};
    const Station second{"TEST OK2XYZ OK2XYZ TEST", 28, 1100, 3.0, "OK2XYZ"};
    for (const int rate : {8000, 48000}) {
        SCOPED_TRACE(rate);
        const std::map<int, Line> lines = readAll(onTheAir({first, second}, rate), rate, std::size_t(rate / 20));
        ASSERT_EQ(lines.size(), 2u);
        for (const auto& [number, line] : lines) {
            const Station& station = std::abs(line.hz - first.pitch) < std::abs(line.hz - second.pitch) ? first : second;
            SCOPED_TRACE(station.text.toStdString());
            EXPECT_NEAR(line.hz, station.pitch, 5);
            EXPECT_EQ(morse.toText(line.morse).simplified(), station.text);
            EXPECT_TRUE(line.ended);
            EXPECT_EQ(listen::callsignsIn(morse.toText(line.morse)), QStringList{station.call});
        }
        // The first station is heard first.
        EXPECT_NEAR(lines.at(1).hz, first.pitch, 5);
    }
}

// Tones near the ends of the passband, below and above the pitches the tone generator and the
// single decoder take: made at another rate and played at 16 kHz (a tone generated at 900 Hz and
// 10 WPM at 8 kHz is one of 1,800 Hz and 20 WPM at 16 kHz).
TEST(AllSignalsTest, TonesNearTheEndsOfThePassbandAreRead) {
    const ShippedMorse morse("International.dic");
    struct Made {
        QString text;
        int wpm, pitch, rate;
        double start;
    };
    std::vector<float> mixed;
    for (const Made& m : {Made{"CQ DE W1AW K", 10, 900, 8000, 0.25}, Made{"QRZ DE UA3ABC K", 40, 500, 32000, 2}}) {
        sound::ToneSettings settings;
        settings.wpm = m.wpm;
        settings.pitch = m.pitch;
        settings.sampleRate = m.rate;
        settings.volume = 0.3;
        recording_test::mixInto(mixed, recording_test::generatedSound(morse.toMorse(m.text), settings, m.start), 16000);
    }
    recording_test::addNoise(mixed, 16000, 0.3, 20, 500, 5);
    const std::map<int, Line> lines = readAll(mixed, 16000, 800);
    ASSERT_EQ(lines.size(), 2u);
    std::map<int, QString> read;
    for (const auto& [number, line] : lines) read[listen::shownPitch(line.hz)] = morse.toText(line.morse).simplified();
    EXPECT_EQ(read, (std::map<int, QString>{{250, "QRZ DE UA3ABC K"}, {1800, "CQ DE W1AW K"}}));
}

// A tone that goes quiet ends its line; heard again later, it starts a new one, and its first
// letters are read there (the line reads from before the tone was found).
TEST(AllSignalsTest, AToneThatComesBackAfterAPauseStartsANewLine) {
    const ShippedMorse morse("International.dic");
    const int rate = 8000;
    const std::vector<float> samples = onTheAir({{"DE F5ABC K", 20, 900, 0.5}, {"R TU 73", 20, 900, 12}}, rate);
    const std::map<int, Line> lines = readAll(samples, rate, 400);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(morse.toText(lines.at(1).morse).simplified(), "DE F5ABC K");
    EXPECT_EQ(morse.toText(lines.at(2).morse).simplified(), "R TU 73");
    EXPECT_NEAR(lines.at(2).hz, 900, 5);
}

// More stations than lines: eight are read, the others wait for a line to end.
TEST(AllSignalsTest, AtMostEightLinesAreOpenAtOnce) {
    std::vector<Station> stations;
    for (int k = 0; k < 10; ++k) stations.push_back({"TEST TEST TEST", 16 + 2 * k, 400 + 110 * k, 0.5 + 0.37 * k});
    const int rate = 8000;
    const std::vector<float> samples = onTheAir(stations, rate);
    AllSignalsReader reader(rate);
    std::size_t most = 0;
    for (std::size_t at = 0; at < samples.size(); at += 800) {
        reader.feed(std::span(samples).subspan(at, std::min<std::size_t>(800, samples.size() - at)));
        most = std::max(most, reader.openLines());
    }
    EXPECT_EQ(most, AllSignalsReader::MostSignals);
}

// Callsigns among the other words of a contact, with the shapes that are given out; each once.
TEST(CallsignsTest, CallsignsArePickedOutOfWhatIsRead) {
    struct Case {
        QString text;
        QStringList calls;
    };
    const Case cases[] = {
        {"CQ CQ DE DL1ABC DL1ABC K", {"DL1ABC"}},
        {"K1AB DE 2E0XYZ/P UR 5NN 599 TU 73", {"K1AB", "2E0XYZ/P"}},
        {"9A2AB S50A W1AW/QRP VE3ABCD F5ABC/3", {"9A2AB", "S50A", "W1AW/QRP", "VE3ABCD", "F5ABC/3"}},
        {"QTH BERLIN RST 579 NAME HANS 73 ES GL", {}},
        {"DL1ABCDE 12AB DL12ABC D1 ABC/P", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(listen::callsignsIn(c.text), c.calls) << c.text.toStdString();
}

// Read a piece at a time, a callsign is told once its word has ended, and only once.
TEST(CallsignsTest, ACallsignIsToldWhenItsWordEnds) {
    listen::CallsignPicker picker;
    EXPECT_EQ(picker.add("CQ DE DL1"), QStringList{});
    EXPECT_EQ(picker.add("AB"), QStringList{});
    EXPECT_EQ(picker.add("C DL1ABC "), QStringList{"DL1ABC"});
    EXPECT_EQ(picker.add("PSE K OK2XY"), QStringList{});
    EXPECT_EQ(picker.finish(), QStringList{"OK2XY"});
}
