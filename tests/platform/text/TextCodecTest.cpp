#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

using namespace text;

TEST(SplitLines, CrAndCrLfEndLinesLoneLfStaysInside) {
    struct Case {
        const char16_t* input;
        QStringList lines;
    };
    // A line end closes a line and does not open another: "A\r\n" is one line, "A\r\n\r\n" is two,
    // and an empty text has none. CR LF counts as one end, so "\r\n\r\n" gives two empty lines and
    // not four.
    const Case cases[] = {
        {u"", {}},
        {u"A", {"A"}},
        {u"A\r\n", {"A"}},
        {u"A\r\nB", {"A", "B"}},
        {u"A\rB\r", {"A", "B"}},
        {u"\r\n\r\n", {"", ""}},
        {u"A\nB\r\nC", {"A\nB", "C"}},
        {u"A\r\n\r\n", {"A", ""}},
        {u" A \r\n", {" A "}},
        {u"A\n", {"A\n"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitLines(QString::fromUtf16(c.input)), c.lines) << QString::fromUtf16(c.input).toStdString();
    }
}

TEST(SplitLines, AnyEndTreatsLoneLfAsLineEnd) {
    // CR LF still counts once here; taken as two ends it would add an empty line after B.
    EXPECT_EQ(splitLinesAnyEnd(QStringLiteral("A\nB\r\nC\rD")), (QStringList{"A", "B", "C", "D"}));
}

TEST(Decode, Utf8BomAndWindows1251) {
    // Plain ASCII bytes are the same in both encodings and are reported as UTF-8.
    const DecodedText plain = decode("abc");
    EXPECT_EQ(plain.text, QStringLiteral("abc"));
    EXPECT_EQ(plain.encoding, Encoding::Utf8);

    const DecodedText utf8 = decode(QStringLiteral("Привет").toUtf8());
    EXPECT_EQ(utf8.text, QStringLiteral("Привет"));
    EXPECT_EQ(utf8.encoding, Encoding::Utf8);

    const DecodedText bom = decode("\xEF\xBB\xBF\xD0\x81");
    // The three bytes of the mark show only in the encoding and are not part of the text.
    EXPECT_EQ(bom.text, QStringLiteral("Ё"));
    EXPECT_EQ(bom.encoding, Encoding::Utf8WithBom);

    // "Привет, Ёё" in Windows-1251.
    const DecodedText cp = decode("\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xB8");
    // The first byte, CF, would need a continuation byte after it in UTF-8, and F0 is not one, so
    // the code page is used.
    EXPECT_EQ(cp.text, QStringLiteral("Привет, Ёё"));
    EXPECT_EQ(cp.encoding, Encoding::Windows1251);
}

// UTF-16 with its mark is read unit by unit and written back byte for byte; the bytes of the
// mark alone do not make UTF-16 (an odd number of bytes is the code page's "яю" and more).
TEST(Decode, Utf16WithAByteOrderMarkReadsAndWritesBackByteForByte) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        Encoding encoding;
    };
    const Case cases[] = {
        {"little-endian", QByteArray("\xFF\xFE\x21\x04\x0A\x00" "a\0", 8), QStringLiteral("С\na"), Encoding::Utf16Le},
        {"big-endian", QByteArray("\xFE\xFF\x04\x21\x00\x0A\0a", 8), QStringLiteral("С\na"), Encoding::Utf16Be},
        {"a pair and a lone surrogate", QByteArray("\xFF\xFE\x3D\xD8\x00\xDE\x00\xDC", 8),
         QString::fromUtf16(u"\U0001F600") + QChar(0xDC00), Encoding::Utf16Le},
        {"only the mark", "\xFF\xFE", "", Encoding::Utf16Le},
        {"a second mark is text", "\xFE\xFF\xFE\xFF", QString(QChar(0xFEFF)), Encoding::Utf16Be},
        {"not whole units", "\xFF\xFE\x41", QStringLiteral("яюA"), Encoding::Windows1251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText decoded = decode(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(encodeExactly(decoded.text, decoded.encoding).value_or("none").toHex(' '), c.bytes.toHex(' '));
    }
}

// What the document's encoding cannot hold so that it reads back as itself is not written in it.
TEST(Encode, EncodeExactlyRefusesWhatTheEncodingCannotHold) {
    EXPECT_FALSE(encodeExactly(QStringLiteral("Ә"), Encoding::Windows1251));
    EXPECT_FALSE(encodeExactly(decodeWindows1251("\xD0\x90"), Encoding::Windows1251)) << "would read back as UTF-8";
    EXPECT_FALSE(encodeExactly(QStringLiteral("яю"), Encoding::Windows1251)) << "would read back as UTF-16";
    EXPECT_EQ(encodeExactly(QStringLiteral("яюя"), Encoding::Windows1251), QByteArray("\xFF\xFE\xFF"));
    EXPECT_EQ(encodeExactly(QStringLiteral("Ә"), Encoding::Utf16Be), QByteArray("\xFE\xFF\x04\xD8", 4));
    Encoding used = Encoding::Windows1251;
    EXPECT_EQ(encode(QStringLiteral("Ә"), Encoding::Windows1251, &used), QStringLiteral("Ә").toUtf8());
    EXPECT_EQ(used, Encoding::Utf8);
}

TEST(Decode, CodePageTextWhoseFirstLettersLookLikeAByteOrderMarkKeepsThem) {
    // "п»їабв" in Windows-1251: its first three bytes are those of a UTF-8 byte-order mark.
    const DecodedText cp = decode("\xEF\xBB\xBF\xE0\xE1\xE2");
    // After the three mark bytes comes E0, which E1 cannot continue. The text is therefore not
    // valid UTF-8, and the mark must not be stripped.
    EXPECT_EQ(cp.text, QStringLiteral("п»їабв"));
    EXPECT_EQ(cp.encoding, Encoding::Windows1251);
    EXPECT_EQ(encode(cp.text, cp.encoding), QByteArray("\xEF\xBB\xBF\xE0\xE1\xE2")) << "written back as it was";
}

TEST(Decode, InvalidUtf8FormsFallBackToWindows1251) {
    const QByteArray invalid[] = {
        "\xC0\xAF",          // overlong
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\xD0",              // truncated at the end
        "\xE2\x82",          // truncated
        "\x80",              // lone continuation byte
    };
    for (const QByteArray& bytes : invalid) {
        EXPECT_FALSE(isValidUtf8(bytes)) << bytes.toHex().toStdString();
        // Any bytes are accepted: what is not valid UTF-8 is read as the code page and not
        // reported as an error.
        EXPECT_EQ(decode(bytes).encoding, Encoding::Windows1251);
    }
    // A well-formed character of four bytes, so that a check which refused all long forms would
    // fail.
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));
}

TEST(Encode, EveryWindows1251ByteRoundTrips) {
    QByteArray all;
    // Starts at 1, so the zero byte is left out. Byte 98 is included although Windows-1251 assigns
    // it no character, so decoding must turn it into something that encodes back to the same byte.
    for (int b = 1; b < 256; ++b) all.append(char(b));
    const QString decoded = decodeWindows1251(all);
    // Set to another encoding than the one expected, so the check below passes only if encode
    // reports what it used.
    Encoding used = Encoding::Utf8;
    EXPECT_EQ(encode(decoded, Encoding::Windows1251, &used), all);
    EXPECT_EQ(used, Encoding::Windows1251);
}

TEST(Encode, CharacterOutsideCodePageSwitchesToUtf8InsteadOfQuestionMark) {
    const QString text = QStringLiteral("Ж ☺");
    Encoding used = Encoding::Windows1251;
    // The first letter would fit the code page, but one character that does not moves the whole
    // text to UTF-8.
    const QByteArray bytes = encode(text, Encoding::Windows1251, &used);
    EXPECT_EQ(used, Encoding::Utf8);
    EXPECT_EQ(QString::fromUtf8(bytes), text);

    EXPECT_EQ(encode(QStringLiteral("A"), Encoding::Utf8WithBom), QByteArray("\xEF\xBB\xBF" "A"));
}

TEST(Encode, EveryTextReadsBackAsWrittenInEveryEncoding) {
    const QString texts[] = {
        decodeWindows1251("\xD0\x90"),      // "Рђ": its code-page bytes are the UTF-8 of "А"
        decodeWindows1251("\xEF\xBB\xBFx"),  // "п»їx": its code-page bytes start like a mark
        QString(QChar(0xFEFF)) + u'x',       // a text that starts with U+FEFF itself
        QStringLiteral("яю"),                // its code-page bytes are a UTF-16 mark
    };
    for (const QString& text : texts) {
        for (const Encoding preferred :
             {Encoding::Utf8, Encoding::Utf8WithBom, Encoding::Windows1251, Encoding::Utf16Le, Encoding::Utf16Be}) {
            EXPECT_EQ(decode(encode(text, preferred)).text, text)
                << text.toStdString() << " in encoding " << int(preferred);
        }
    }
}
