// The practice's conditions on the air in the real settings store, and the conditions of a run.
#include "platform/settings/SettingsStore.h"
#include "practice/PracticeConditions.h"

#include <gtest/gtest.h>

using practice::PracticeConditions;

TEST(PracticeConditionsTest, StoredConditionsReadBackAndBadValuesTakeTheNearestOrTheDefault) {
    SettingsStore store;
    ASSERT_TRUE(PracticeConditions{}.write(store));
    EXPECT_FALSE(PracticeConditions::read(store).any()) << "all off to begin with";

    PracticeConditions set;
    set.noise = set.fading = set.qrm = set.fist = true;
    set.snrDb = -3;
    set.bandwidthHz = 250;
    set.fadeDepthDb = 12;
    set.fadeRateHz = 0.35;
    set.qrmPitch = 930;
    set.qrmWpm = 32;
    set.qrmLevelDb = 4;
    set.fistPercent = 22;
    set.seed = 4000000000u;
    ASSERT_TRUE(set.write(store));
    const PracticeConditions read = PracticeConditions::read(store);
    EXPECT_TRUE(read.noise && read.fading && read.qrm && read.fist);
    EXPECT_EQ(read.snrDb, -3);
    EXPECT_EQ(read.bandwidthHz, 250);
    EXPECT_EQ(read.fadeDepthDb, 12);
    EXPECT_DOUBLE_EQ(read.fadeRateHz, 0.35);
    EXPECT_EQ(read.qrmPitch, 930);
    EXPECT_EQ(read.qrmWpm, 32);
    EXPECT_EQ(read.qrmLevelDb, 4);
    EXPECT_EQ(read.fistPercent, 22);
    EXPECT_EQ(read.seed, 4000000000u);

    store.write("Practice", "NoiseSNR", "99");
    store.write("Practice", "QRMPitch", "12");
    store.write("Practice", "FistSpread", "lots");
    store.write("Practice", "Fading", "yes");
    const PracticeConditions bad = PracticeConditions::read(store);
    EXPECT_EQ(bad.snrDb, 40);
    EXPECT_EQ(bad.qrmPitch, 300);
    EXPECT_EQ(bad.fistPercent, 15);
    EXPECT_FALSE(bad.fading);
    ASSERT_TRUE(PracticeConditions{}.write(store));
}

TEST(PracticeConditionsTest, ARunHasOnlyThePartsSwitchedOnAndItsOwnSeedUnlessOneIsSet) {
    PracticeConditions c;
    c.noise = true;
    c.snrDb = 6;
    c.fistPercent = 30;  // the fist is off: its spread is not used
    sound::AirConditions air = c.forRun(17, QStringLiteral("– · – ·"));
    EXPECT_EQ(air.seed, 17u);
    EXPECT_EQ(air.snrDb, 6);
    EXPECT_FALSE(air.fadeDepthDb);
    EXPECT_TRUE(air.qrmMorse.isEmpty());
    EXPECT_EQ(air.fistSpread, 0);

    c.qrm = c.fist = true;
    c.seed = 5;
    air = c.forRun(17, QStringLiteral("– · – ·"));
    EXPECT_EQ(air.seed, 5u) << "a seed set makes every run alike";
    EXPECT_EQ(air.qrmMorse, "– · – ·");
    EXPECT_DOUBLE_EQ(air.fistSpread, 0.3);
}
