/*
 * Checks that class identifiers survive the trip to braced text and back, and that parsing refuses
 * any of the listed departures from that form.
 */
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

using com::formatGuid;
using com::GUID;
using com::parseGuid;

TEST(Guid, FormatsAndParsesBack) {
    // The first two bytes of the array form the fourth group and the other six the last one.
    // Output is in capitals, while parsing takes either case.
    const GUID g = {0x159BA39A, 0xFDB4, 0x48F1, {0xB8, 0x08, 0x9B, 0x49, 0xDF, 0x2F, 0xE1, 0xA3}};
    EXPECT_EQ(formatGuid(g), "{159BA39A-FDB4-48F1-B808-9B49DF2FE1A3}");
    EXPECT_EQ(parseGuid(formatGuid(g)), g);
    EXPECT_EQ(parseGuid(u"{159ba39a-fdb4-48f1-b808-9b49df2fe1a3}"), g);
    // Small values are padded with zeros to the full group width.
    const GUID small = {0x1, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 0x4}};
    EXPECT_EQ(formatGuid(small), "{00000001-0002-0003-0000-000000000004}");
}

TEST(Guid, RejectsMalformedText) {
    const char16_t* bad[] = {
        u"",
        u"159BA39A-FDB4-48F1-B808-9B49DF2FE1A3",     // no braces
        u"{159BA39A-FDB4-48F1-B808-9B49DF2FE1A}",    // one digit short
        u"{159BA39A-FDB4-48F1-B808-9B49DF2FE1A30}",  // one digit long
        u"{159BA39A-FDB4-48F1-B8089-B49DF2FE1A3}",   // dash out of place
        u"{159BA39A-FDB4-48F1-B808-9B49DF2FE1AG}",   // not a hex digit
        u"{159BA39A FDB4-48F1-B808-9B49DF2FE1A3}",
        u"(159BA39A-FDB4-48F1-B808-9B49DF2FE1A3)",
        u"{+59BA39A-FDB4-48F1-B808-9B49DF2FE1A3}",
    };
    for (const char16_t* text : bad) {
        EXPECT_FALSE(parseGuid(text).has_value()) << QString::fromUtf16(text).toStdString();
    }
}
