// Keys outside the window: a serial key's modem lines and a MIDI key's notes as the keyer's
// contacts, a device going away mid-word, and the stored choices.
#include "FakeKeyDevices.h"
#include "keyer/MorseKeyer.h"
#include "keyer/inputs/KeyInputs.h"
#include "platform/settings/SettingsStore.h"

#include <QFile>

#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

using keyer::ContactEvent;
using keyer::KeyContact;
using keyer::KeyDevice;
using keyer::KeyInputs;
using keyer::KeyInputSettings;
using keyer::ModemLine;
using keying_test::FakeLineState;
using keying_test::FakeMidiState;
using namespace std::chrono_literals;

namespace {

struct Devices {
    std::shared_ptr<FakeLineState> lines = std::make_shared<FakeLineState>();
    std::shared_ptr<FakeMidiState> midi = std::make_shared<FakeMidiState>();
    KeyInputs inputs{std::make_unique<keying_test::FakeModemLines>(lines),
                     std::make_unique<keying_test::FakeMidiInput>(midi)};
    std::vector<ContactEvent> events;
    std::vector<KeyDevice> lost;

    Devices() {
        QObject::connect(&inputs, &KeyInputs::contact, [this](KeyContact c, bool down) { events.push_back({c, down}); });
        QObject::connect(&inputs, &KeyInputs::lost, [this](KeyDevice d) { lost.push_back(d); });
    }
    std::vector<ContactEvent> taken() {
        std::vector<ContactEvent> t;
        t.swap(events);
        return t;
    }
};

KeyInputSettings serialOn(const QString& port, keyer::SerialWiring wiring = {}) {
    KeyInputSettings s;
    s.device = KeyDevice::Serial;
    s.serialPort = port;
    s.serial = wiring;
    return s;
}

constexpr ContactEvent down(KeyContact c) { return {c, true}; }
constexpr ContactEvent up(KeyContact c) { return {c, false}; }

}  // namespace

// Each line closes the contacts wired to it (one line may be the straight key and a paddle, as
// only one of them keys at a time); a line closed as the port opens keys nothing until it has
// opened once.
TEST(KeyInputsTest, SerialLinesCloseTheirContactsButNotAsThePortOpens) {
    Devices d;
    d.lines->levels.dsr = true;  // the dot paddle's line held by the adapter
    d.lines->levels.dcd = true;  // the straight key left down
    ASSERT_EQ(d.inputs.use(serialOn("/dev/ttyUSB7", {ModemLine::Dcd, ModemLine::Dsr, ModemLine::Cts})), std::nullopt);
    EXPECT_EQ(d.lines->openedPort, "/dev/ttyUSB7");
    EXPECT_EQ(d.inputs.device(), KeyDevice::Serial);
    d.inputs.pollSerial();
    EXPECT_TRUE(d.taken().empty()) << "closed at the start: no key-down";

    struct Step {
        bool cts, dsr, dcd;
        std::vector<ContactEvent> moved;
    };
    const Step steps[] = {
        {false, false, true, {}},  // DSR opens and so counts from now on; DCD is still closed
        {false, true, true, {down(KeyContact::DotPaddle)}},
        {true, true, true, {down(KeyContact::DashPaddle)}},
        {true, true, true, {}},
        {false, false, false, {up(KeyContact::DotPaddle), up(KeyContact::DashPaddle)}},
        {false, false, true, {down(KeyContact::StraightKey)}},
    };
    for (const Step& step : steps) {
        d.lines->levels = {step.cts, step.dsr, step.dcd};
        d.inputs.pollSerial();
        EXPECT_EQ(d.taken(), step.moved) << step.cts << step.dsr << step.dcd;
    }

    // A contact wired to no line never keys.
    ASSERT_EQ(d.inputs.use(serialOn("/dev/ttyUSB7", {ModemLine::None, ModemLine::Dsr, ModemLine::None})), std::nullopt);
    EXPECT_EQ(d.taken(), std::vector<ContactEvent>{up(KeyContact::StraightKey)}) << "reopening lets the held contact up";
    d.lines->levels = {false, false, false};
    d.inputs.pollSerial();
    d.lines->levels = {true, true, true};
    d.inputs.pollSerial();
    EXPECT_EQ(d.taken(), std::vector<ContactEvent>{down(KeyContact::DotPaddle)});
}

// The straight key on CTS keys ". ." and the port is unplugged during the second dot: the key
// comes up at once, the keyer ends the letter, the loss is told once and nothing keys after it.
TEST(KeyInputsTest, SerialPortGoingAwayMidWordLetsTheKeyUpAndIsTold) {
    Devices d;
    keyer::MorseKeyer keyer(20);
    keyer.setSpeedFollowing(false);
    keyer::KeyTime now = 1s;
    QObject::connect(&d.inputs, &KeyInputs::contact, [&](KeyContact contact, bool isDown) {
        ASSERT_EQ(contact == KeyContact::StraightKey || contact == KeyContact::DashPaddle, true);
        if (contact != KeyContact::StraightKey) return;
        if (isDown) keyer.pressKey(now);
        else keyer.releaseKey(now);
    });
    ASSERT_EQ(d.inputs.use(serialOn("/dev/ttyS0")), std::nullopt);  // straight key and dash paddle on CTS
    auto at = [&](keyer::KeyTime time, bool cts) {
        keyer.advance(time);
        now = time;
        d.lines->levels.cts = cts;
        d.inputs.pollSerial();
    };
    at(1s, true);
    at(1s + 60ms, false);
    at(1s + 120ms, true);
    EXPECT_TRUE(keyer.isKeyDown());
    d.lines->present = false;
    at(1s + 170ms, true);
    EXPECT_FALSE(keyer.isKeyDown()) << "the key came up with the port";
    EXPECT_EQ(d.lost, std::vector<KeyDevice>{KeyDevice::Serial});
    EXPECT_EQ(d.inputs.device(), KeyDevice::Window);
    EXPECT_FALSE(d.lines->open) << "closed";
    d.taken();
    d.lines->present = true;
    at(2s, false);
    at(2s + 10ms, true);
    keyer.advance(5s);
    EXPECT_EQ(keyer.takeNotation(), ". .       ") << "the word ends with the second dot";
    EXPECT_EQ(d.lost.size(), 1u);
    EXPECT_TRUE(d.taken().empty()) << "nothing read after the loss";
}

TEST(KeyInputsTest, APortThatCannotBeOpenedLeavesTheWindowKeying) {
    Devices d;
    d.lines->refusal = "Permission denied";
    EXPECT_EQ(d.inputs.use(serialOn("/dev/ttyS9")), std::optional<QString>("Permission denied"));
    EXPECT_EQ(d.inputs.device(), KeyDevice::Window);
    d.inputs.pollSerial();
    EXPECT_TRUE(d.events.empty());
}

// Note-on closes, note-off (or note-on at velocity 0) opens; other notes and repeats change
// nothing; a source that goes away lets its contacts up.
TEST(KeyInputsTest, MidiNotesCloseTheirContactsAndAGoneSourceLetsThemUp) {
    Devices d;
    KeyInputSettings s;
    s.device = KeyDevice::Midi;
    s.midiSource = "20:0 Key adapter";
    s.midi = {1, 1, 2};
    ASSERT_EQ(d.inputs.use(s), std::nullopt);
    EXPECT_EQ(d.midi->source, "20:0 Key adapter");
    struct Step {
        std::vector<keyer::MidiNote> notes;
        std::vector<ContactEvent> moved;
    };
    const Step steps[] = {
        {{{1, true}}, {down(KeyContact::StraightKey), down(KeyContact::DotPaddle)}},
        {{{1, true}, {60, true}}, {}},
        {{{2, true}, {1, false}}, {down(KeyContact::DashPaddle), up(KeyContact::StraightKey), up(KeyContact::DotPaddle)}},
        {{{2, false}, {2, true}}, {up(KeyContact::DashPaddle), down(KeyContact::DashPaddle)}},
    };
    for (const Step& step : steps) {
        d.midi->pending = step.notes;
        d.inputs.readMidi();
        EXPECT_EQ(d.taken(), step.moved);
    }
    d.midi->gone = true;
    d.inputs.readMidi();
    EXPECT_EQ(d.taken(), std::vector<ContactEvent>{up(KeyContact::DashPaddle)});
    EXPECT_EQ(d.lost, std::vector<KeyDevice>{KeyDevice::Midi});
    EXPECT_FALSE(d.midi->open);
}

TEST(KeyInputsTest, ChoicesAreStoredAndUnknownValuesGiveTheDefaults) {
    SettingsStore store;
    KeyInputSettings chosen = serialOn("/dev/ttyACM0", {ModemLine::Dsr, ModemLine::Dcd, ModemLine::None});
    chosen.midiSource = "24:0 Paddle";
    chosen.midi = {70, 71, 72};
    ASSERT_TRUE(chosen.write(store));
    EXPECT_EQ(KeyInputSettings::read(SettingsStore()), chosen);
    EXPECT_EQ(store.read("options", "KeyDevice", ""), "serial");
    EXPECT_EQ(store.read("options", "SerialDotLine", ""), "DCD");
    EXPECT_EQ(store.read("options", "SerialDashLine", ""), "none");
    store.write("options", "KeyDevice", "parallel");
    store.write("options", "SerialKeyLine", "RI");
    store.write("options", "MidiDotNote", "128");
    const KeyInputSettings read = KeyInputSettings::read(store);
    EXPECT_EQ(read.device, KeyDevice::Window);
    EXPECT_EQ(read.serial.straightKey, ModemLine::Cts);
    EXPECT_EQ(read.midi.dotPaddleNote, 60);
}

// Through the machine's ALSA sequencer: a client of the test's own sends the notes.
TEST(KeyInputsTest, MidiKeyThroughTheAlsaSequencer) {
    if (!QFile::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has no ALSA sequencer (/dev/snd/seq)";
    snd_seq_t* sender = nullptr;
    ASSERT_GE(snd_seq_open(&sender, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
    const int port = snd_seq_create_simple_port(sender, "Test key", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC);
    ASSERT_GE(port, 0);
    KeyInputs inputs(keyer::serialPortLines(), keyer::alsaMidiInput());
    std::vector<ContactEvent> events;
    QObject::connect(&inputs, &KeyInputs::contact, [&](KeyContact c, bool isDown) { events.push_back({c, isDown}); });
    KeyInputSettings s;
    s.device = KeyDevice::Midi;
    s.midiSource = QStringLiteral("%1:%2").arg(snd_seq_client_id(sender)).arg(port);
    s.midi = {1, 1, 2};
    ASSERT_EQ(inputs.use(s), std::nullopt);
    snd_seq_event_t note;
    snd_seq_ev_clear(&note);
    snd_seq_ev_set_source(&note, port);
    snd_seq_ev_set_subs(&note);
    snd_seq_ev_set_direct(&note);
    snd_seq_ev_set_noteon(&note, 0, 2, 100);
    snd_seq_event_output_direct(sender, &note);
    for (int i = 0; i < 100 && events.empty(); ++i) {
        inputs.readMidi();
        usleep(1000);  // the sequencer delivers from its own thread
    }
    EXPECT_EQ(events, std::vector<ContactEvent>{down(KeyContact::DashPaddle)});
    snd_seq_close(sender);
}
