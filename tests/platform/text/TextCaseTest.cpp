#include "platform/text/TextCase.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TextCase, UpperCasedEqualsToUpper) {
    const QString cases[] = {
        "", "a", "ABC", "abc", "... --- ...", "A.B-C D\nE", "{|}~\x7f", "`@[_", "quick brown fox",
        QString(1000, u'.') + "z",  // the one letter far behind, past the blocks of four
        QString(1000, u'.') + "z" + QString(7, u'-'),
        QString(1001, u'-') + u'\u00e9', QStringLiteral("straße ŉ ǰ"), QStringLiteral("привет ЁЖ"),
        QStringLiteral("\u00a0x"), QStringLiteral("AB\U00010428"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text::upperCased(text), text.toUpper());
        EXPECT_EQ(text::upperCased(QString(text)), text.toUpper());
    }
}

// Qt changes a surrogate that is not half of a pair to U+FFFD once it has changed a letter before
// it; upper-casing keeps it, so that a text upper-cased in pieces is the text upper-cased whole.
TEST(TextCase, UpperCasingGoesCharacterByCharacter) {
    const QChar low(char16_t(0xDC28)), high(char16_t(0xD801));
    const QString cases[] = {
        QString("a") + low + "b", QString(low) + "a" + low, QString("ß") + high + "x" + low,
        QString("a") + high + low + low + "é", QString("a") + high + high + "c" + high, QString("abc"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QString whole = text::upperCased(text);
        EXPECT_FALSE(whole.contains(QChar(QChar::ReplacementCharacter)));
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            if (cut > 0 && cut < text.size() && text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate()) continue;
            EXPECT_EQ(text::upperCased(text.left(cut)) + text::upperCased(text.mid(cut)), whole) << "cut at " << cut;
            EXPECT_EQ(text::upperCased(QString(text)), whole);
        }
    }
}
