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
