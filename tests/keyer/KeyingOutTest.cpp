// Keying a transmitter on a serial port's DTR or RTS: when the lines change for the key's moves,
// with the lead time and the tail, and a port that goes away.
#include "FakeKeyDevices.h"
#include "keyer/inputs/KeyingOut.h"
#include "platform/settings/SettingsStore.h"

#include <gtest/gtest.h>

using keyer::KeyingOut;
using keyer::KeyingOutSchedule;
using keyer::KeyingOutSettings;
using keyer::KeyTime;
using keyer::OutputLine;
using namespace std::chrono_literals;

namespace {

using Change = KeyingOutSchedule::Change;

Change at(int ms, bool key, bool ptt) { return {std::chrono::milliseconds(ms), {key, ptt}}; }

// The key's moves at their times, with advance() at every time due between them.
std::vector<Change> run(KeyingOutSchedule& schedule, const std::vector<std::pair<int, bool>>& moves) {
    std::vector<Change> changes;
    auto runUntil = [&](KeyTime end) {
        while (const std::optional<KeyTime> due = schedule.nextDue()) {
            if (*due > end) break;
            for (const Change& c : schedule.advance(*due)) changes.push_back(c);
        }
    };
    for (const auto& [ms, down] : moves) {
        runUntil(std::chrono::milliseconds(ms));
        const bool pttBefore = schedule.levels().ptt;
        schedule.key(down, std::chrono::milliseconds(ms));
        if (schedule.levels().ptt != pttBefore) changes.push_back({std::chrono::milliseconds(ms), schedule.levels()});
        for (const Change& c : schedule.advance(std::chrono::milliseconds(ms))) changes.push_back(c);
    }
    runUntil(60s);
    return changes;
}

}  // namespace

TEST(KeyingOutTest, MarksFollowTheLeadTimeAndPushToTalkHoldsForTheTail) {
    struct Case {
        const char* what;
        int leadMs, tailMs;
        std::vector<std::pair<int, bool>> moves;
        std::vector<Change> changes;
    };
    const Case cases[] = {
        {"two marks, the lead before and the tail after", 20, 100, {{0, true}, {60, false}, {120, true}, {300, false}},
         {at(0, false, true), at(20, true, true), at(80, false, true), at(140, true, true), at(320, false, true),
          at(420, false, false)}},
        {"no lead: the marks at once", 0, 50, {{0, true}, {60, false}},
         {at(0, false, true), at(0, true, true), at(60, false, true), at(110, false, false)}},
        {"a mark within the tail keeps push-to-talk on", 0, 100, {{0, true}, {60, false}, {150, true}, {210, false}},
         {at(0, false, true), at(0, true, true), at(60, false, true), at(150, true, true), at(210, false, true),
          at(310, false, false)}},
        {"a mark after the tail turns it on again", 10, 50, {{0, true}, {60, false}, {500, true}, {560, false}},
         {at(0, false, true), at(10, true, true), at(70, false, true), at(120, false, false), at(500, false, true),
          at(510, true, true), at(570, false, true), at(620, false, false)}},
        {"a repeated move changes nothing", 0, 0, {{0, true}, {10, true}, {60, false}, {70, false}},
         {at(0, false, true), at(0, true, true), at(60, false, true), at(60, false, false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyingOutSchedule schedule;
        schedule.setTiming(std::chrono::milliseconds(c.leadMs), std::chrono::milliseconds(c.tailMs));
        EXPECT_EQ(run(schedule, c.moves), c.changes);
    }
}

// The key on RTS and push-to-talk on DTR; keying out off opens nothing; the port unplugged
// mid-word turns keying out off.
TEST(KeyingOutTest, TheLinesOfThePortFollowAndAGonePortEndsTheKeying) {
    auto lines = std::make_shared<keying_test::FakeLineState>();
    KeyingOut out(std::make_unique<keying_test::FakeModemLines>(lines));
    KeyingOutSettings settings;
    settings.port = "/dev/ttyUSB1";
    settings.keyLine = OutputLine::Rts;
    settings.pttLine = OutputLine::Dtr;
    settings.tailMs = 100;
    EXPECT_EQ(out.use(settings), std::nullopt);
    EXPECT_FALSE(lines->open) << "off: the port is not opened";
    EXPECT_FALSE(out.isOn());
    out.key(true, 1s);
    EXPECT_TRUE(lines->outputs.empty());

    settings.on = true;
    ASSERT_EQ(out.use(settings), std::nullopt);
    EXPECT_TRUE(out.key(true, 1s));
    EXPECT_TRUE(out.key(false, 1s + 60ms));
    EXPECT_TRUE(out.advance(2s));
    EXPECT_EQ(lines->outputs, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {true, true}, {true, false}, {false, false}}))
        << "opened with both off; DTR (push-to-talk) on, RTS keyed, DTR off after the tail";

    lines->outputs.clear();
    EXPECT_TRUE(out.key(true, 3s));
    lines->present = false;
    EXPECT_FALSE(out.key(false, 3s + 60ms));
    EXPECT_FALSE(out.isOn());
    EXPECT_FALSE(lines->open);
    EXPECT_EQ(out.nextDue(), std::nullopt);
}

TEST(KeyingOutTest, OffAtTheFirstStartAndStoredAsChosen) {
    SettingsStore store;
    for (const QString& key : {keyer::keyoutkeys::On, keyer::keyoutkeys::Port, keyer::keyoutkeys::KeyLine,
                               keyer::keyoutkeys::PttLine, keyer::keyoutkeys::LeadMs, keyer::keyoutkeys::TailMs}) {
        store.remove("options", key);
    }
    EXPECT_EQ(KeyingOutSettings::read(store), KeyingOutSettings{});
    EXPECT_FALSE(KeyingOutSettings{}.on);
    const KeyingOutSettings chosen{true, "/dev/ttyS1", OutputLine::Rts, OutputLine::Dtr, 40, 800};
    ASSERT_TRUE(chosen.write(store));
    EXPECT_EQ(KeyingOutSettings::read(SettingsStore()), chosen);
    store.write("options", keyer::keyoutkeys::PttLine, "RTS");  // the key's own line
    store.write("options", keyer::keyoutkeys::LeadMs, "5000");
    const KeyingOutSettings read = KeyingOutSettings::read(store);
    EXPECT_EQ(read.pttLine, OutputLine::None);
    EXPECT_EQ(read.leadMs, 0);
}
