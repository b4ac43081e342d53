// The sound settings in the real settings store.
#include "platform/settings/SettingsStore.h"
#include "sound/SoundSettings.h"
#include "sound/SoundSettingsKeys.h"

#include <gtest/gtest.h>

using sound::SoundSettings;

namespace {

void clearSound(SettingsStore& store) {
    for (const QString& key : {keys::SoundPitch, keys::SoundWPM, keys::SoundFarnsworthWPM, keys::SoundExtraWordSpace,
                               keys::SoundVolume, keys::SoundRiseTime, keys::Sidetone, keys::SidetonePitch,
                               keys::SidetoneVolume, keys::SoundLeadIn}) {
        store.remove(keys::section::Sound, key);
    }
    store.remove("options", "WPM");
}

}  // namespace

// The sound has a speed of its own, whatever the manual key's speed is.
TEST(SoundSettings, DefaultsGoAtTwentyWpmWhateverTheKeysSpeed) {
    SettingsStore store;
    clearSound(store);
    SoundSettings s = SoundSettings::read(store);
    EXPECT_EQ(s.pitch, 600);
    EXPECT_EQ(s.wpm, 20);
    EXPECT_EQ(s.farnsworthWpm, 0);
    EXPECT_EQ(s.extraWordSpace, 0);
    EXPECT_DOUBLE_EQ(s.volume, 0.8);
    EXPECT_DOUBLE_EQ(s.riseMs, 5);
    EXPECT_TRUE(s.sidetone);
    EXPECT_EQ(s.sidetonePitch, 600);
    EXPECT_DOUBLE_EQ(s.sidetoneVolume, 0.5);
    EXPECT_EQ(s.leadInMs, 0);

    store.write("options", "WPM", "5");
    EXPECT_EQ(SoundSettings::read(store).wpm, 20);
    store.write(keys::section::Sound, keys::SoundWPM, "22");
    EXPECT_EQ(SoundSettings::read(store).wpm, 22);
    clearSound(store);
}

TEST(SoundSettings, StoredValuesOutsideTheirRangeAreBroughtIntoItAndNonsenseGivesTheDefault) {
    SettingsStore store;
    clearSound(store);
    struct Case {
        QString key, stored;
        std::function<double(const SoundSettings&)> value;
        double expected;
    };
    const auto pitch = [](const SoundSettings& s) { return s.pitch; };
    const auto wpm = [](const SoundSettings& s) { return s.wpm; };
    const auto farnsworth = [](const SoundSettings& s) { return s.farnsworthWpm; };
    const auto wordSpace = [](const SoundSettings& s) { return s.extraWordSpace; };
    const auto volume = [](const SoundSettings& s) { return s.volume; };
    const auto rise = [](const SoundSettings& s) { return s.riseMs; };
    const auto sidetone = [](const SoundSettings& s) { return s.sidetone ? 1 : 0; };
    const auto sidetonePitch = [](const SoundSettings& s) { return s.sidetonePitch; };
    const auto sidetoneVolume = [](const SoundSettings& s) { return s.sidetoneVolume; };
    const auto leadIn = [](const SoundSettings& s) { return s.leadInMs; };
    const Case cases[] = {
        {keys::SoundPitch, "100", pitch, 300},        {keys::SoundPitch, "99999", pitch, 1500},
        {keys::SoundPitch, "loud", pitch, 600},       {keys::SoundPitch, " 750 ", pitch, 750},
        {keys::SoundWPM, "0", wpm, 5},                {keys::SoundWPM, "-3", wpm, 5},
        {keys::SoundWPM, "1e9", wpm, 99},             {keys::SoundWPM, "99", wpm, 99},
        {keys::SoundWPM, "fast", wpm, 20},            {keys::SoundFarnsworthWPM, "1", farnsworth, 2},
        {keys::SoundFarnsworthWPM, "4", farnsworth, 4}, {keys::SoundFarnsworthWPM, "500", farnsworth, 99},
        {keys::SoundFarnsworthWPM, "-1", farnsworth, 0}, {keys::SoundFarnsworthWPM, "15", farnsworth, 15},
        {keys::SoundExtraWordSpace, "7", wordSpace, 7}, {keys::SoundExtraWordSpace, "-2", wordSpace, 0},
        {keys::SoundExtraWordSpace, "1000", wordSpace, 99}, {keys::SoundExtraWordSpace, "x", wordSpace, 0},
        {keys::SoundVolume, "150", volume, 1},        {keys::SoundVolume, "-5", volume, 0},
        {keys::SoundVolume, "25", volume, 0.25},      {keys::SoundRiseTime, "0", rise, 1},
        {keys::SoundRiseTime, "500", rise, 20},       {keys::SoundRiseTime, "inf", rise, 5},
        {keys::Sidetone, "0", sidetone, 0},           {keys::Sidetone, "yes", sidetone, 1},
        {keys::SidetonePitch, "2000", sidetonePitch, 1500}, {keys::SidetoneVolume, "101", sidetoneVolume, 1},
        {keys::SoundLeadIn, "-50", leadIn, 0},        {keys::SoundLeadIn, "5000", leadIn, 1000},
        {keys::SoundLeadIn, "250", leadIn, 250},      {keys::SoundLeadIn, "soon", leadIn, 0},
    };
    for (const Case& c : cases) {
        store.write(keys::section::Sound, c.key, c.stored);
        EXPECT_DOUBLE_EQ(c.value(SoundSettings::read(store)), c.expected) << c.key.toStdString() << "=" << c.stored.toStdString();
        store.remove(keys::section::Sound, c.key);
    }
}

TEST(SoundSettings, WhatIsWrittenReadsBackAndTheToneFollowsIt) {
    SettingsStore store;
    clearSound(store);
    SoundSettings s;
    s.pitch = 820;
    s.wpm = 24;
    s.farnsworthWpm = 12;
    s.extraWordSpace = 14;
    s.volume = 0.37;
    s.riseMs = 8;
    s.sidetone = false;
    s.sidetonePitch = 450;
    s.sidetoneVolume = 0.9;
    s.leadInMs = 300;
    ASSERT_TRUE(s.write(store));
    const SoundSettings back = SoundSettings::read(store);
    EXPECT_EQ(back.pitch, 820);
    EXPECT_EQ(back.wpm, 24);
    EXPECT_EQ(back.farnsworthWpm, 12);
    EXPECT_EQ(back.extraWordSpace, 14);
    EXPECT_DOUBLE_EQ(back.volume, 0.37);
    EXPECT_DOUBLE_EQ(back.riseMs, 8);
    EXPECT_FALSE(back.sidetone);
    EXPECT_EQ(back.sidetonePitch, 450);
    EXPECT_DOUBLE_EQ(back.sidetoneVolume, 0.9);
    EXPECT_EQ(back.leadInMs, 300);
    SoundSettings tooLong = s;
    tooLong.leadInMs = 4000;
    ASSERT_TRUE(tooLong.write(store));
    EXPECT_EQ(store.read(keys::section::Sound, keys::SoundLeadIn, ""), "1000");
    ASSERT_TRUE(s.write(store));
    EXPECT_EQ(store.read("sound", "pitch", ""), "820");  // names are case-blind

    const sound::ToneSettings tone = back.tone(22050);
    EXPECT_EQ(tone.sampleRate, 22050);
    EXPECT_EQ(tone.pitch, 820);
    EXPECT_EQ(tone.effectiveFarnsworthWpm(), 12);
    EXPECT_EQ(tone.extraWordSpace, 14);
    const sound::ToneSettings side = back.sidetoneTone(48000);
    EXPECT_EQ(side.pitch, 450);
    EXPECT_DOUBLE_EQ(side.volume, 0.9);
    clearSound(store);
}
