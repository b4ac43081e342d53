#include "documents/Document.h"
#include "documents/DocumentFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace documents;
using testing_support::TempDir;

TEST(DocumentsIsFile, ExactNameOfANormalFileOnly) {
    TempDir dir;
    dir.write("ab.txt", "x");
    dir.write("a?.txt", "x");
    dir.write(".hidden.txt", "x");
    QDir(dir.path()).mkdir("folder");

    EXPECT_TRUE(isFile(dir.file("ab.txt")));
    EXPECT_TRUE(isFile(dir.file("a?.txt")));
    EXPECT_FALSE(isFile(dir.file("a*.txt"))) << "no wildcard search";
    EXPECT_FALSE(isFile(dir.file("missing.txt")));
    EXPECT_FALSE(isFile(dir.file(".hidden.txt")));
    EXPECT_FALSE(isFile(dir.file("folder")));
    EXPECT_FALSE(isFile(""));
}

TEST(DocumentsREtest, MatchesSomewhereCaseSensitiveAndInvalidPatternsMatchNothing) {
    struct Case {
        const char* text;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        {"a.mrc", "\\.mrc$", true}, {"a.mrcx", "\\.mrc$", false}, {"A.MRC", "\\.mrc$", false},
        {"xaby", "ab", true},       {"abc", "a(", false},         {"abc", "*", false},
    };
    for (const Case& c : cases) EXPECT_EQ(matchesSomewhere(c.text, c.mask), c.matches) << c.text << " " << c.mask;
}

TEST(DocumentsForm, ChosenByTheEndOfTheName) {
    struct Case {
        const char* name;
        DocumentForm saved;
        DocumentForm opened;
    };
    using enum DocumentForm;
    // The two directions differ on purpose-made names: "amrc" has no dot, yet is saved as on/off
    // and opened as plain, while "a.mrb" is saved as plain and opened as on/off.
    const Case cases[] = {
        {"a.txt", Plain, Plain}, {"A.TXT", Plain, Plain},     {"a.mrs", Plain, Plain},
        {"a.MRC", OnOff, OnOff}, {"amrc", OnOff, Plain},      {"a.mrb", Plain, OnOff},
        {"a.MRB", Plain, OnOff}, {"a.mrc.txt", Plain, Plain}, {"a", Plain, Plain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formForSaving(c.name), c.saved) << c.name;
        EXPECT_EQ(formForOpening(c.name), c.opened) << c.name;
    }
}
