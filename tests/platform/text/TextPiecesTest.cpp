#include "platform/text/TextPieces.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(TextPieces, PiecesTogetherAreTheDecodedText) {
    const QByteArray utf8 = QStringLiteral("аб\U0001F600c\u00a0").toUtf8();
    const QByteArray cases[] = {
        "", "plain ASCII", utf8, "\xEF\xBB\xBF" + utf8, "\xEF\xBB\xBF\xEF\xBB\xBF" + utf8,
        "\xE0\xE1 cp1251", "\xEF\xBB\xBF\xE0\xE1", utf8 + "\xFF",
        QByteArray("\xFF\xFE" "a\0\x3D\xD8\x00\xDE\x00\xDC", 10),  // UTF-16LE: a pair and a lone surrogate
        QByteArray("\xFE\xFF\0a\x04\x10", 6),                     // UTF-16BE
        QByteArray("\xFF\xFE" "a", 3),                              // not whole units: the code page
    };
    for (const QByteArray& bytes : cases) {
        const text::DecodedText whole = text::decode(bytes);
        for (qsizetype size : {1, 2, 3, 5, 1 << 16}) {
            SCOPED_TRACE(bytes.toHex().toStdString() + " by " + std::to_string(size));
            text::PieceDecoder decoder(bytes);
            QString joined;
            QString piece;
            bool more = true;
            while (more) {
                more = decoder.next(piece, size);
                joined += piece;
            }
            EXPECT_EQ(joined, whole.text);
            EXPECT_EQ(decoder.encoding(), whole.encoding);
        }
    }
}

TEST(TextPieces, CodePageTextWhoseFirstLettersLookLikeAByteOrderMarkKeepsThem) {
    text::PieceDecoder decoder("\xEF\xBB\xBF\xE0\xE1\xE2");  // "п»їабв" in Windows-1251
    QString piece;
    EXPECT_FALSE(decoder.next(piece));
    EXPECT_EQ(piece, QStringLiteral("п»їабв"));
    EXPECT_EQ(decoder.encoding(), text::Encoding::Windows1251);
}

// A file is read piece by piece with the same text and encoding, also where a character or a
// fault lies across the blocks it is read in.
TEST(TextPieces, AFileReadInPiecesIsItsDecodedText) {
    const QByteArray megabyte(1 << 20, 'a');
    const QByteArray cases[] = {
        "", "plain ASCII", "\xEF\xBB\xBF" "\xD0\xB0\xD0\xB1", "\xE0\xE1 cp1251", QByteArray("\xFF\xFE" "a\0", 4),
        megabyte.first((1 << 20) - 1) + "\xF0\x9F\x98\x80 after",  // a character across the first block
        megabyte.first((1 << 20) - 2) + "\xF0\x9F\x98 a",          // cut short across it: not UTF-8
        megabyte + megabyte.first(7) + "\xFF",                        // a fault in the second block
    };
    testing_support::TempDir dir;
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.right(12).toHex().toStdString());
        QFile file(dir.write("in.txt", bytes));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        text::PieceDecoder decoder(file);
        QString joined, piece;
        for (bool more = true; more;) {
            more = decoder.next(piece);
            joined += piece;
        }
        const text::DecodedText whole = text::decode(bytes);
        EXPECT_TRUE(joined == whole.text);
        EXPECT_EQ(decoder.encoding(), whole.encoding);
        EXPECT_EQ(decoder.size(), bytes.size());
        EXPECT_TRUE(decoder.readError().isEmpty());
    }
}

TEST(TextPieces, Utf8CheckedInPiecesIsCheckedWhole) {
    const QByteArray cases[] = {"a\xD0\xB0" "b", "\xF0\x9F\x98\x80", "\xE2\x82", "\xE2\x82" "a", "\xC0\x80", "\x80", "ab\xED\xA0\x80"};
    for (const QByteArray& bytes : cases) {
        for (qsizetype first = 0; first <= bytes.size(); ++first) {
            for (qsizetype second = first; second <= bytes.size(); ++second) {
                text::Utf8Check check;
                check.add(QByteArrayView(bytes).first(first));
                check.add(QByteArrayView(bytes).sliced(first, second - first));
                check.add(QByteArrayView(bytes).sliced(second));
                EXPECT_EQ(check.valid(), text::isValidUtf8(bytes)) << bytes.toHex().toStdString() << " cut at " << first << ", " << second;
            }
        }
    }
}
