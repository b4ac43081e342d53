/*
 * Checks that writePrivateProfileString changes only the lines it has to and leaves the other
 * bytes of an INI file as they were. A table gives the file before and after each edit, byte for
 * byte, including the cases where no file exists. Further tests read a written value back through
 * getPrivateProfileString, follow the encoding of the file across two writes, and make sure that a
 * refused write leaves no trace.
 */
#include "platform/profile/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <optional>

using profile::getPrivateProfileString;
using profile::writePrivateProfileString;
using testing_support::readAll;
using testing_support::TempDir;

namespace {

// The returned count is dropped here; a missing entry shows as the default text.
QString lookUp(const QString& file, const QString& section, const QString& key) {
    QString value;
    getPrivateProfileString(section, key, QStringLiteral("<default>"), value, 255, file);
    return value;
}

// One edit: the arguments of the call, and the whole file before and after it.
struct EditCase {
    const char* name;
    std::optional<QByteArray> before;  // no file at all when absent
    const char* section;
    // When absent, together with the value, the whole section is deleted.
    std::optional<QString> key;
    // When absent, the key is deleted. An empty text is a value like others and leaves "k=" in the
    // file.
    std::optional<QString> value;
    std::optional<QByteArray> after;   // no file at all when absent
};

// Section A ends its lines with CR LF and B with a lone LF, one entry has spaces around its equals
// sign, and a comment and a blank line stand between the last entry of A and the next header. Each
// of these shows if an edit touches more than its own line.
const QByteArray kMixed = "; comment\r\n"
                          "[A]\r\n"
                          "x=1\r\n"
                          "key = old\r\n"
                          "; trailing comment\r\n"
                          "\r\n"
                          "[B]\n"
                          "key=b\n";

}  // namespace

TEST(ProfileWrite, EditsOnlyTheLinesConcerned) {
    // A replaced line is written anew, so "key = old" becomes "key=new": the spaces go, but the
    // file's spelling wins over the caller's "KEY". Added lines end in CR LF even after lines that
    // end in LF. A last line without an end gets one before a new section, whereas a delete that
    // finds nothing must not add it.
    const EditCase cases[] = {
        {"replace keeps the file's key spelling", kMixed, "a", "KEY", "new",
         "; comment\r\n[A]\r\nx=1\r\nkey=new\r\n; trailing comment\r\n\r\n[B]\nkey=b\n"},
        {"new key goes after the section's last entry", kMixed, "A", "y", "2",
         "; comment\r\n[A]\r\nx=1\r\nkey = old\r\ny=2\r\n; trailing comment\r\n\r\n[B]\nkey=b\n"},
        {"new key in the last section", kMixed, "B", "y", "2",
         "; comment\r\n[A]\r\nx=1\r\nkey = old\r\n; trailing comment\r\n\r\n[B]\nkey=b\ny=2\r\n"},
        {"new section after a last line without an end", QByteArray("[A]\nx=1"), "C", "z", "3",
         "[A]\nx=1\r\n[C]\r\nz=3\r\n"},
        {"new file", std::nullopt, "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"empty value", QByteArray("[S]\r\nk=v\r\n"), "S", "k", "", "[S]\r\nk=\r\n"},
        {"delete key removes its duplicates in the section only",
         QByteArray("[A]\r\nk=1\r\nK=2\r\nj=3\r\n[B]\r\nk=4\r\n"), "a", "k", std::nullopt,
         "[A]\r\nj=3\r\n[B]\r\nk=4\r\n"},
        {"delete section removes every copy with its lines",
         QByteArray("; top\r\n[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\n"), "A", std::nullopt,
         std::nullopt, "; top\r\n[B]\r\nk=2\r\n"},
        {"delete of a missing key leaves the file alone", QByteArray("[A]\nk=1"), "A", "j",
         std::nullopt, "[A]\nk=1"},
        {"delete in a missing file creates none", std::nullopt, "A", std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const EditCase& c : cases) {
        TempDir dir;
        // A row without a starting file passes only a path, so the call itself has to create the
        // file or leave it absent.
        const QString file = c.before ? dir.write("f.ini", *c.before) : dir.file("f.ini");
        const profile::WriteOutcome outcome = writePrivateProfileString(c.section, c.key, c.value, file);
        // Deleting something that is not there counts as success too.
        EXPECT_TRUE(outcome.ok) << c.name << ": " << outcome.error.toStdString();
        if (c.after) {
            EXPECT_EQ(readAll(file), *c.after) << c.name;
        } else {
            EXPECT_FALSE(QFileInfo::exists(file)) << c.name;
        }
    }
}

TEST(ProfileWrite, WrittenValueReadsBack) {
    TempDir dir;
    const QString file = dir.file("new.ini");
    // The Chinese characters have no place in Windows-1251, so a new file has to be written in an
    // encoding that holds them beside the Cyrillic ones.
    ASSERT_TRUE(writePrivateProfileString("Раздел", QStringLiteral("Ключ"), QStringLiteral("中文 значение"), file).ok);
    EXPECT_EQ(lookUp(file, "раздел", "ключ"), QStringLiteral("中文 значение"));
}

TEST(ProfileWrite, KeepsTheFileEncodingWhileEveryCharacterFits) {
    TempDir dir;
    // "[Р]" and "к=1" in Windows-1251.
    const QString file = dir.write("ru.ini", "[\xD0]\r\n\xEA=1\r\n");
    // Both new letters have a code-page byte, E4 and DF, so the file stays in Windows-1251 and its
    // old bytes are unchanged.
    ASSERT_TRUE(writePrivateProfileString("Р", QStringLiteral("д"), QStringLiteral("Я"), file).ok);
    EXPECT_EQ(readAll(file), QByteArray("[\xD0]\r\n\xEA=1\r\n\xE4=\xDF\r\n"));

    // This character has no code-page byte. The whole file, old lines included, has to move to
    // UTF-8, since one file cannot mix the two encodings.
    ASSERT_TRUE(writePrivateProfileString("Р", QStringLiteral("д"), QStringLiteral("中"), file).ok);
    EXPECT_EQ(readAll(file), QStringLiteral("[Р]\r\nк=1\r\nд=中\r\n").toUtf8());
}

TEST(ProfileWrite, FailuresAreReportedAndChangeNothing) {
    TempDir dir;
    const QByteArray before = "[S]\r\nk=v\r\n";
    const QString file = dir.write("f.ini", before);
    struct Refused {
        QString file;
        const char* section;
        std::optional<QString> key;
        std::optional<QString> value;
    };
    // The first three rows have a file that cannot be written. The others have names or values
    // that would not read back as given: an equals sign would split the key early, a leading
    // semicolon would make the line a comment, and a line break would start a second line.
    const Refused cases[] = {
        {dir.file("no/such/folder/f.ini"), "S", "k", "v"},
        {dir.path(), "S", "k", "v"},
        {QString(), "S", "k", "v"},
        {file, "", "k", "v"},
        {file, "a]b", "k", "v"},
        {file, "S", "", "v"},
        {file, "S", "a=b", "v"},
        {file, "S", ";k", "v"},
        {file, "S", "k", "two\r\nlines"},
    };
    for (const Refused& c : cases) {
        const profile::WriteOutcome outcome = writePrivateProfileString(c.section, c.key, c.value, c.file);
        EXPECT_FALSE(outcome.ok) << c.file.toStdString() << " [" << c.section << "]";
        // A refusal must come with a message, not just a false result.
        EXPECT_FALSE(outcome.error.isEmpty());
    }
    // Compared after all the refusals, so one check covers each row that names the existing file.
    EXPECT_EQ(readAll(file), before);
    // Not even the first of the missing folders may be left behind.
    EXPECT_FALSE(QFileInfo::exists(dir.file("no")));
}
