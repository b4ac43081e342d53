// The Morse examples of the help pages, marked class="morse", read as the page says with the
// program's conversion pass; the whole examples in <pre> are also what the program writes.
// An example's attributes: data-reads (required) what the Morse reads back as; data-dic the
// dictionary (International.dic when left out); data-from the text that is sent as this Morse,
// where it is not what the Morse reads back as; data-prosigns="off" with the prosign pass off.
#include "support/ShippedPass.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <optional>

namespace {

QString unescaped(QString html) {
    html.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&nbsp;", "\u00A0");
    return html.replace("&amp;", "&");
}

std::optional<QString> attribute(const QString& attributes, const QString& name) {
    const QRegularExpression pattern(QStringLiteral("\\b") + name + QStringLiteral("=\"([^\"]*)\""));
    const QRegularExpressionMatch match = pattern.match(attributes);
    if (!match.hasMatch()) return std::nullopt;
    return unescaped(match.captured(1));
}

}  // namespace

TEST(HelpExamples, MorseExamplesReadAsThePagesSay) {
    static const QRegularExpression example(QStringLiteral("<(code|pre) class=\"morse\"([^>]*)>(.*?)</\\1>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (const char* language : {"en", "ru"}) {
        const QDir pages(QDir(testing_support::sourceDir()).filePath(QStringLiteral("src/about/help/%1").arg(language)));
        int examples = 0;
        for (const QString& name : pages.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            const QString html = QString::fromUtf8(testing_support::readAll(pages.filePath(name)));
            for (auto it = example.globalMatch(html); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString morse = unescaped(m.captured(3));
                const QString attributes = m.captured(2);
                const QString text = attribute(attributes, "data-reads").value_or(QString());
                const QString dictionary = attribute(attributes, "data-dic").value_or(QStringLiteral("International.dic"));
                const std::optional<QString> sent = attribute(attributes, "data-from");
                const bool prosigns = attribute(attributes, "data-prosigns") != QStringLiteral("off");
                SCOPED_TRACE(std::string(language) + "/" + name.toStdString() + ": " + morse.toStdString());
                ASSERT_FALSE(text.isEmpty()) << "an example without data-reads";
                const ShippedPass pass(dictionary, prosigns);
                EXPECT_EQ(pass.toText(morse), text);
                if (m.captured(1) == "pre" || sent) {
                    const engine::morse::Layout layout = morse.endsWith("   ") ? engine::morse::Layout::Spaced : engine::morse::Layout::Compact;
                    EXPECT_EQ(pass.toMorse(sent.value_or(text), layout), morse);
                }
                ++examples;
            }
        }
        EXPECT_GE(examples, 30) << language;
    }
}
