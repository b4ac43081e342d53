// The Morse examples of the help pages, marked class="morse", read as the page says with the
// program's conversion pass; the whole examples in <pre> are also what the program writes.
#include "support/ShippedPass.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

namespace {

QString unescaped(QString html) {
    html.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&nbsp;", "\u00A0");
    return html.replace("&amp;", "&");
}

QString attribute(const QString& attributes, const QString& name) {
    const QRegularExpression pattern(name + QStringLiteral("=\"([^\"]*)\""));
    const QRegularExpressionMatch match = pattern.match(attributes);
    return match.hasMatch() ? unescaped(match.captured(1)) : QString();
}

}  // namespace

TEST(HelpExamples, MorseExamplesReadAsThePagesSay) {
    static const QRegularExpression example(QStringLiteral("<(code|pre) class=\"morse\"([^>]*)>(.*?)</\\1>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (const char* language : {"en", "ru"}) {
        const QString page = QDir(testing_support::sourceDir()).filePath(QStringLiteral("src/about/help/%1/morse.html").arg(language));
        const QString html = QString::fromUtf8(testing_support::readAll(page));
        int examples = 0;
        for (auto it = example.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString morse = unescaped(m.captured(3));
            const QString text = attribute(m.captured(2), "data-reads");
            const QString dictionary = attribute(m.captured(2), "data-dic");
            SCOPED_TRACE(std::string(language) + ": " + morse.toStdString());
            ASSERT_FALSE(text.isEmpty()) << "an example without data-reads";
            const ShippedPass pass(dictionary.isEmpty() ? QStringLiteral("International.dic") : dictionary);
            EXPECT_EQ(pass.toText(morse), text);
            if (m.captured(1) == "pre") {
                const morse::Layout layout = morse.endsWith("   ") ? morse::Layout::Spaced : morse::Layout::Compact;
                EXPECT_EQ(pass.toMorse(text, layout), morse);
            }
            ++examples;
        }
        EXPECT_GE(examples, 8) << language;
    }
}
