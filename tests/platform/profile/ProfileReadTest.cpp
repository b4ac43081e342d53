/*
 * Checks how getPrivateProfileString finds a value in an INI file, what it strips from it and how
 * it cuts it to a size. The tests put raw bytes in a temporary folder, ask through lookUp and
 * compare the text. Because the usual default is a text that no test file contains, a lookup that
 * found nothing can be told from an entry whose value is empty.
 */
#include "platform/profile/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using profile::getPrivateProfileString;
using testing_support::TempDir;

namespace {

const QString kDefault = QStringLiteral("<default>");

// Besides returning the value, this checks in each call that the returned count is the length of
// the text handed back, also when that text is the default.
QString lookUp(const QString& file, const QString& section, const QString& key,
               qsizetype size = 255, const QString& defaultValue = kDefault) {
    QString value;
    const qsizetype count = getPrivateProfileString(section, key, defaultValue, value, size, file);
    EXPECT_EQ(count, value.size());
    return value;
}

// Line ends are mixed on purpose, and the last section repeats the first one's name in other
// letters, so that a lookup has to choose between the two copies.
const char kLanguageFile[] =
    "; language file\r\n"
    "orphan=before any section\r\n"
    "[frmSplash]\r\n"
    "chkPros=Prosigns\r\n"
    "  Spaced Key  =   spaced value   \r\n"
    "Double=\"quoted value\"\r\n"
    "Single='quoted'\r\n"
    "Mismatched=\"half'\r\n"
    "LoneQuote=\"\r\n"
    "Empty=\r\n"
    ";Commented=hidden\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "[ Other ]\n"
    "Lf=lf ended\n"
    "Dup=other section\n"
    "[FRMSPLASH]\r\n"
    "Later=in the second copy\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    QString expected;
};

}  // namespace

TEST(ProfileRead, FindsValuesByTheFileRules) {
    TempDir dir;
    const QString file = dir.write("en.ini", kLanguageFile);
    // Quotes go only as a matching pair around the value: "half' keeps both marks and a lone quote
    // stays. The first of two equal keys wins, and only the first copy of a section is searched,
    // so Later gives the default although it stands in the file.
    const ReadCase cases[] = {
        {"frmsplash", "chkpros", "Prosigns"},
        {"FRMSPLASH", "CHKPROS", "Prosigns"},
        {" frmSplash ", " chkPros ", "Prosigns"},
        {"frmSplash", "spaced key", "spaced value"},
        {"frmSplash", "Double", "quoted value"},
        {"frmSplash", "Single", "quoted"},
        {"frmSplash", "Mismatched", "\"half'"},
        {"frmSplash", "LoneQuote", "\""},
        {"frmSplash", "Empty", ""},
        {"frmSplash", "Commented", kDefault},
        {"frmSplash", "Dup", "first"},
        {"other", "lf", "lf ended"},
        {"other", "dup", "other section"},
        {"frmSplash", "Later", kDefault},
        {"", "orphan", kDefault},
        {"Missing", "chkPros", kDefault},
        {"frmSplash", "Missing", kDefault},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(lookUp(file, c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
}

TEST(ProfileRead, MissingOrUnreadableFileGivesTheDefault) {
    TempDir dir;
    EXPECT_EQ(lookUp(dir.file("missing.ini"), "frmSplash", "chkPros"), kDefault);
    // The path of a folder exists but cannot be read as a file, and it has to end in the default
    // just like a missing one.
    EXPECT_EQ(lookUp(dir.path(), "frmSplash", "chkPros"), kDefault);
    EXPECT_EQ(lookUp(QString(), "frmSplash", "chkPros"), kDefault);
}

TEST(ProfileRead, ValueAndDefaultAreCutToTheBufferInUtf16Characters) {
    TempDir dir;
    const QString latin(300, u'x');
    // Each of these letters takes two bytes in UTF-8, so a cut made in bytes would keep about half
    // of the 254 characters expected below.
    const QString cyrillic(300, u'ж');
    const QString file = dir.write(
        "long.ini", "[S]\r\nlatin=" + latin.toUtf8() + "\r\ncyrillic=" + cyrillic.toUtf8() + "\r\n");

    EXPECT_EQ(lookUp(file, "S", "latin"), latin.left(254));
    EXPECT_EQ(lookUp(file, "S", "cyrillic"), cyrillic.left(254));
    EXPECT_EQ(lookUp(file, "S", "missing", 255, latin), latin.left(254));
    // One place of the size is kept for the terminator: 4 leaves three characters and 1 leaves
    // none. A size of 0 must also give an empty text.
    EXPECT_EQ(lookUp(file, "S", "latin", 4), "xxx");
    EXPECT_EQ(lookUp(file, "S", "latin", 1), "");
    EXPECT_EQ(lookUp(file, "S", "latin", 0), "");
}

TEST(ProfileRead, LegacyCodePageFileIsReadWithCaseBlindCyrillicNames) {
    TempDir dir;
    // "[Раздел]" and "Ключ=Значение" in Windows-1251.
    const QString file = dir.write(
        "ru.ini", "[\xD0\xE0\xE7\xE4\xE5\xEB]\r\n\xCA\xEB\xFE\xF7=\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5\r\n");
    // Both names differ in case from those in the file, so the bytes have to be decoded from the
    // code page before the names are compared.
    EXPECT_EQ(lookUp(file, QStringLiteral("раздел"), QStringLiteral("КЛЮЧ")), QStringLiteral("Значение"));
}
