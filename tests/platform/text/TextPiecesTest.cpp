#include "platform/text/TextPieces.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
