/*
 * Checks the counted UTF-16 strings passed across component calls: their memory layout, the null
 * string, and the holder that owns one and converts it to and from QString.
 */
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace com;

namespace {

// The byte count sits in the four bytes before the pointer, so three characters give 6.
std::uint32_t bytePrefix(BSTR b) {
    std::uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const char*>(b) - 4, 4);
    return bytes;
}

}  // namespace

TEST(Bstr, CarriesAByteLengthPrefixAndATerminator) {
    BSTR b = SysAllocString(u"abc");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(bytePrefix(b), 6u);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(b[3], u'\0');
    SysFreeString(b);

    // The prefix, not the terminator, gives the length.
    const char16_t withNul[] = {u'a', u'\0', u'b'};
    b = SysAllocStringLen(withNul, 3);
    EXPECT_EQ(bytePrefix(b), 6u);
    EXPECT_EQ(fromBstr(b), QString::fromUtf16(withNul, 3));
    SysFreeString(b);

    // A null source with a length still allocates that many characters.
    b = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(SysStringLen(b), 2u);
    EXPECT_EQ(b[0], u'\0');
    SysFreeString(b);
}

TEST(Bstr, NullIsTheEmptyString) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(fromBstr(nullptr), QString());
    SysFreeString(nullptr);
}

TEST(Bstr, QStringRoundTripKeepsEveryCharacter) {
    const QString text = QStringLiteral("Ключ 中 \U0001F600");
    Bstr holder(text);
    EXPECT_EQ(SysStringLen(holder.get()), std::uint32_t(text.size()));
    EXPECT_EQ(holder.toQString(), text);

    // What a callee stores through ref() is owned by the holder from then on.
    BSTR* slot = holder.ref();
    // The old string is freed first, since overwriting the slot would lose its only pointer.
    SysFreeString(*slot);
    *slot = toBstr(QStringLiteral("new"));
    EXPECT_EQ(holder.toQString(), "new");
}
