#include "dictionaries/DicList.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace diclist;

namespace {

// Given as the default when a key is read, so that a missing key can be told from one with an
// empty value.
const QString Absent = QStringLiteral("<absent>");
const QString ProgramFolder = QStringLiteral("/opt/tappograph");

// File and name both carry the number an entry had at first, so after a move or a delete the
// values show where each entry came from.
QString fileOf(int n) { return QStringLiteral("/dics/%1.dic").arg(n); }
QString nameOf(int n) { return QStringLiteral("Dictionary %1").arg(n); }

Entry entryOf(int n) { return {fileOf(n), nameOf(n)}; }

QStringList namesUpTo(int count) {
    QStringList names;
    for (int n = 1; n <= count; ++n) names.append(nameOf(n));
    return names;
}

// Key changes applied after the entries are stored; nullopt removes the key.
using KeyChanges = std::vector<std::pair<QString, std::optional<QString>>>;

class DicListTest : public ::testing::Test {
protected:
    void storeEntries(int count) {
        for (int n = 1; n <= count; ++n) {
            ASSERT_TRUE(store.write(keys::section::Dics, keys::dicFileKey(n), fileOf(n)));
            ASSERT_TRUE(store.write(keys::section::Dics, keys::dicNameKey(n), nameOf(n)));
        }
    }
    void storeCount(const std::optional<QString>& count) {
        if (count) {
            ASSERT_TRUE(store.write(keys::section::Dics, keys::DCount, *count));
        }
    }
    void apply(const KeyChanges& changes) {
        for (const auto& [key, value] : changes) {
            if (value) {
                ASSERT_TRUE(store.write(keys::section::Dics, key, *value));
            } else {
                ASSERT_TRUE(store.remove(keys::section::Dics, key));
            }
        }
    }
    QString stored(const QString& key) const { return store.read("dics", key, Absent); }
    QString storedFile(int n) const { return stored(keys::dicFileKey(n)); }
    QString storedName(int n) const { return stored(keys::dicNameKey(n)); }

    SettingsStore store;
};

// Names each case of a table after its label.
struct ByLabel {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        // GoogleTest makes the label part of the test name, so labels may hold only letters,
        // digits and underscores and must differ within a table.
        return param.param.label;
    }
};

}  // namespace

// Shows a case of a table by its label in test names and failure messages.
template <class Case>
    requires requires(const Case& c) { c.label; }
// The constraint limits the template to types with a label; without it, it would compete for the
// printing of every other type. The case structs stand in the same global namespace, which is how
// GoogleTest finds it.
static void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

// --- Selector refill -------------------------------------------------------------------------

struct RefillCase {
    const char* label;
    // No value means that the count key does not exist, which is a different case from "0".
    std::optional<QString> count;
    int entriesStored;
    KeyChanges changes;
    bool listMissing;
    QStringList items;
    // An index into items, counted from 0, while entries are numbered from 1; -1 means that
    // nothing is selected.
    int selectedIndex;
};

// DicListTest is a plain fixture, so the parameter comes in through the separate interface class.
class DicListRefill : public DicListTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(DicListRefill, ListsEntriesAndSelectsTheFirst) {
    const RefillCase& c = GetParam();
    storeEntries(c.entriesStored);
    storeCount(c.count);
    apply(c.changes);

    DicTables tables;
    const SelectorFill fill = tables.refill(store);

    EXPECT_EQ(fill.listMissing, c.listMissing);
    EXPECT_EQ(fill.items, c.items);
    EXPECT_EQ(fill.selectedIndex, c.selectedIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DicListRefill,
    ::testing::Values(
        RefillCase{"CountZeroIsEmpty", "0", 2, {}, false, {}, -1},
        RefillCase{"NoCountIsAMissingList", std::nullopt, 2, {}, true, {}, -1},
        RefillCase{"CountNotANumberIsEmpty", "abc", 2, {}, false, {}, -1},
        RefillCase{"CountWithAFractionIsNotANumber", "2.5", 2, {}, false, {}, -1},
        RefillCase{"CountBeyondTheEntriesStoredCountsThem", "5", 2, {}, false, namesUpTo(2), 0},
        RefillCase{"CountBeyond16BitsCountsTheEntriesStored", "99999", 1, {}, false, namesUpTo(1), 0},
        RefillCase{"CountBelow16BitsIsNotANumber", "-65538", 2, {}, false, {}, -1},
        RefillCase{"CountWithSpacesIsRead", " 2 ", 2, {}, false, namesUpTo(2), 0},
        RefillCase{"MissingNameShowsNoData", "2", 2, {{keys::dicNameKey(2), std::nullopt}}, false,
                   {nameOf(1), keys::NoData}, 0},
        RefillCase{"DuplicateNamesSelectEntryOne", "3", 3, {{keys::dicNameKey(2), nameOf(3)}}, false,
                   {nameOf(1), nameOf(3), nameOf(3)}, 0},
        RefillCase{"MoreThan50ListsTheFirst50", "51", 51, {}, false, namesUpTo(50), 0}),
    ByLabel());

struct KeepChoiceCase {
    const char* label;
    int chosen;          // the entry chosen before the refill (0: none)
    KeyChanges changes;  // made to the three stored entries between the refills
    int selectedIndex;
    // Tells a choice that was found again from a fall back to entry one, as both can give index 0.
    bool kept;
};

class DicListKeepChoice : public DicListTest, public ::testing::WithParamInterface<KeepChoiceCase> {};

TEST_P(DicListKeepChoice, SelectsTheChosenEntryAgainWhileItExists) {
    const KeepChoiceCase& c = GetParam();
    storeEntries(3);
    storeCount("3");
    DicTables tables;
    tables.refill(store);
    apply(c.changes);

    const SelectorFill fill = tables.refill(store, c.chosen);

    EXPECT_EQ(fill.selectedIndex, c.selectedIndex);
    EXPECT_EQ(fill.choiceKept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DicListKeepChoice,
    ::testing::Values(
        KeepChoiceCase{"Unchanged", 2, {}, 1, true},
        KeepChoiceCase{"MovedUp", 3, {{keys::DCount, "2"}, {keys::dicFileKey(2), fileOf(3)}, {keys::dicNameKey(2), nameOf(3)}}, 1, true},
        KeepChoiceCase{"Renamed", 2, {{keys::dicNameKey(2), "Renamed"}}, 1, true},
        KeepChoiceCase{"SameNameOfAnotherFileIsNotIt", 2, {{keys::dicFileKey(2), "/other.dic"}}, 0, false},
        KeepChoiceCase{"GoneTakesEntryOne", 3, {{keys::DCount, "2"}}, 0, false},
        KeepChoiceCase{"NothingChosenTakesEntryOne", 0, {}, 0, false}),
    ByLabel());

// --- The main window's tables ----------------------------------------------------------------

TEST_F(DicListTest, TablesGiveWhatTheLastRefillRead) {
    storeEntries(2);
    storeCount("2");
    apply({{keys::dicFileKey(2), std::nullopt}});
    DicTables tables;
    tables.refill(store);
    ASSERT_FALSE(rewriteDic(store, entryOf(1), 1, {"/elsewhere.dic", "Elsewhere"}));

    EXPECT_EQ(tables.filePath(1), fileOf(1));
    EXPECT_EQ(tables.displayName(1), nameOf(1));
    EXPECT_EQ(tables.filePath(2), keys::NoData);
    EXPECT_EQ(tables.displayName(2), nameOf(2));
    EXPECT_EQ(tables.filePath(0), QString());
}

TEST(DicListTables, NumbersOutside0To50RaiseSubscriptOutOfRange) {
    const DicTables tables;
    for (int dn : {-1, 51}) {
        SCOPED_TRACE(dn);
        for (auto get : {&DicTables::filePath, &DicTables::displayName}) {
            try {
                (tables.*get)(dn);
                ADD_FAILURE() << "no error raised";
            } catch (const RaisedError& e) {
                EXPECT_EQ(e.info().number, 9);
                EXPECT_EQ(e.info().description, QStringLiteral("Subscript out of range"));
            }
        }
    }
    EXPECT_NO_THROW(tables.filePath(50));
    EXPECT_NO_THROW(tables.displayName(0));
}

// --- Default and fail-safe list ----------------------------------------------------------------

namespace {

// Builds the path as the list stores it, with the separators of the platform.
QString shipped(const char* file) { return QDir::toNativeSeparators(QDir(ProgramFolder).filePath(file)); }

// Both lists hold the same three names in different order. The names are compared with what Refill
// shows, so they must match the titles of the default list exactly.
const QStringList InternationalFirst = {"International Morse (Latin)", "Русско-латинский словарь", "Русская азбука Морзе"};
const QStringList RussianLatinFirst = {"Русско-латинский словарь", "Русская азбука Морзе", "International Morse (Latin)"};

}  // namespace

TEST_F(DicListTest, DefaultListHasTheShippedDictionariesInternationalFirstUnlessTheLanguageIsRussian) {
    for (const auto& [language, names] : {std::pair{std::optional<QString>(), InternationalFirst},
                                          std::pair{std::optional<QString>("en"), InternationalFirst},
                                          std::pair{std::optional<QString>("de"), InternationalFirst},
                                          std::pair{std::optional<QString>("ru"), RussianLatinFirst}}) {
        SCOPED_TRACE(language.value_or("(none)").toStdString());
        if (language) {
            ASSERT_TRUE(store.write(keys::section::Settings, keys::UIlanguage, *language));
        }
        ASSERT_TRUE(store.remove(keys::section::Dics, keys::DCount));
        ASSERT_FALSE(writeDefaultListIfMissing(store, ProgramFolder));

        DicTables tables;
        const SelectorFill fill = tables.refill(store);
        EXPECT_EQ(fill.items, names);
        EXPECT_EQ(fill.selectedIndex, 0);
        EXPECT_EQ(stored(keys::DCount), QStringLiteral("3"));
        const QList<ShippedDic> list = defaultList(store, ProgramFolder);
        ASSERT_EQ(list.size(), 3);
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(tables.filePath(n), list[n - 1].file);
        EXPECT_EQ(list.front().file, shipped(names.front() == InternationalFirst.front() ? "International.dic" : "RuEnT.dic"));
    }
}

TEST_F(DicListTest, AStoredListIsNotReplacedAtStartUp) {
    storeEntries(2);
    storeCount("2");
    ASSERT_FALSE(writeDefaultListIfMissing(store, ProgramFolder));
    EXPECT_EQ(stored(keys::DCount), QStringLiteral("2"));
    EXPECT_EQ(storedName(1), nameOf(1));
}

TEST_F(DicListTest, FailSafeListsTheShippedDictionariesAndKeepsTheOthers) {
    storeEntries(4);
    apply({{keys::dicFileKey(2), shipped("RuEnT.dic")}, {keys::dicFileKey(3), std::nullopt}});
    storeCount("4");

    ASSERT_FALSE(writeFailSafeList(store, ProgramFolder));

    DicTables tables;
    EXPECT_EQ(tables.refill(store).items, (InternationalFirst + QStringList{nameOf(1), nameOf(4)}))
        << "the shipped RuEnT.dic and the entry without a file are not listed again";
    EXPECT_EQ(storedFile(1), shipped("International.dic"));
    EXPECT_EQ(storedFile(4), fileOf(1));
    EXPECT_EQ(storedFile(5), fileOf(4));
    EXPECT_EQ(stored(keys::DCount), QStringLiteral("5"));
}

TEST_F(DicListTest, FailSafeOnAFullListKeepsTheCapacity) {
    storeEntries(Capacity);
    storeCount(QString::number(Capacity));
    ASSERT_FALSE(writeFailSafeList(store, ProgramFolder));
    EXPECT_EQ(stored(keys::DCount), QString::number(Capacity));
    EXPECT_EQ(storedFile(Capacity), fileOf(Capacity - 3));
}

TEST_F(DicListTest, FailSafeOnAnEmptyOrBrokenCountGivesTheDefaultList) {
    for (const std::optional<QString>& count : {std::optional<QString>(), std::optional<QString>("0.0"),
                                                std::optional<QString>("many")}) {
        SCOPED_TRACE(count.value_or("(none)").toStdString());
        storeEntries(2);
        if (count) {
            storeCount(count);
        } else {
            ASSERT_TRUE(store.remove(keys::section::Dics, keys::DCount));
        }

        ASSERT_FALSE(writeFailSafeList(store, ProgramFolder));
        EXPECT_EQ(DicTables().refill(store).items, InternationalFirst);
        EXPECT_EQ(stored(keys::DCount), QStringLiteral("3"));
    }
}

// --- Delete ----------------------------------------------------------------------------------

struct DeleteCase {
    const char* label;
    int count;
    int k;        // the entry deleted
    // Differs from k when the list changed after the window was filled.
    int shownAs;  // the number the window showed it as
    // Entry n afterwards holds what entry origin[n - 1] held before; 0: its keys are gone.
    std::vector<int> origin;
};

class DicListDelete : public DicListTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DicListDelete, MovesLaterEntriesDownAndLowersTheCount) {
    const DeleteCase& c = GetParam();
    storeEntries(c.count);
    storeCount(QString::number(c.count));

    ASSERT_FALSE(deleteDic(store, entryOf(c.k), c.shownAs));

    for (int n = 1; n <= c.count; ++n) {
        SCOPED_TRACE(n);
        const int from = c.origin[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(storedFile(n), from ? fileOf(from) : Absent);
        EXPECT_EQ(storedName(n), from ? nameOf(from) : Absent);
    }
    EXPECT_EQ(stored(keys::DCount), QString::number(c.count - 1));

    DicTables tables;
    const SelectorFill fill = tables.refill(store);
    EXPECT_EQ(fill.items.size(), c.count - 1);
    EXPECT_EQ(fill.selectedIndex, c.count > 1 ? 0 : -1);
}

// In SecondOfFour entries 3 and 4 move down to 2 and 3, and the keys of number 4 are removed. When
// the last entry is deleted nothing moves, so its keys stay behind and only the lower count hides
// them. In the two Moved rows the number is out of date: entry 3, shown as 2, is found by its
// content, and entry 2 stays.
INSTANTIATE_TEST_SUITE_P(Cases, DicListDelete,
                         ::testing::Values(DeleteCase{"SecondOfFour", 4, 2, 2, {1, 3, 4, 0}},
                                           DeleteCase{"OnlyEntryKeepsItsKeys", 1, 1, 1, {1}},
                                           DeleteCase{"LastKeepsItsKeysBeyondTheCount", 4, 4, 4, {1, 2, 3, 4}},
                                           DeleteCase{"MovedDownIsFoundWhereItIsNow", 4, 3, 2, {1, 2, 4, 0}},
                                           DeleteCase{"MovedUpIsFoundWhereItIsNow", 4, 1, 3, {2, 3, 4, 0}}),
                         ByLabel());

struct RefusedDeleteCase {
    const char* label;
    std::optional<QString> count;
    int k;  // entry k of the fixture is asked for, as number k
    int error;
};

class DicListRefusedDelete : public DicListTest, public ::testing::WithParamInterface<RefusedDeleteCase> {};

TEST_P(DicListRefusedDelete, ChangesNothing) {
    const RefusedDeleteCase& c = GetParam();
    storeEntries(2);
    storeCount(c.count);

    const Outcome outcome = deleteDic(store, entryOf(c.k), c.k);

    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->number, c.error);
    EXPECT_EQ(stored(keys::DCount), c.count.value_or(Absent));
    EXPECT_EQ(storedName(1), nameOf(1));
    EXPECT_EQ(storedName(2), nameOf(2));
}

// The fixture stores two entries. In StoredBeyondTheCount the keys of entry 2 exist, but the count
// of 1 leaves it out of the list. A missing count gives the same error as a missing entry, while
// an unreadable count has an error of its own.
INSTANTIATE_TEST_SUITE_P(Cases, DicListRefusedDelete,
                         ::testing::Values(RefusedDeleteCase{"NotInTheList", "2", 3, 9},
                                           RefusedDeleteCase{"StoredBeyondTheCount", "1", 2, 9},
                                           RefusedDeleteCase{"NoList", std::nullopt, 1, 9},
                                           RefusedDeleteCase{"CountNotANumber", "two", 1, 13}),
                         ByLabel());

// --- Move -------------------------------------------------------------------------------------

TEST_F(DicListTest, MoveExchangesTheEntryWithItsNeighbourWhereItIsNow) {
    storeEntries(3);
    storeCount("3");
    const auto storedNames = [&] { return QStringList{storedName(1), storedName(2), storedName(3)}; };
    ASSERT_FALSE(moveDic(store, entryOf(1), 1, +1));
    EXPECT_EQ(storedNames(), (QStringList{nameOf(2), nameOf(1), nameOf(3)}));
    EXPECT_EQ(storedFile(2), fileOf(1));
    EXPECT_EQ(storedFile(1), fileOf(2));
    ASSERT_FALSE(moveDic(store, entryOf(1), 1, +1)) << "shown as 1, found as 2";
    EXPECT_EQ(storedNames(), (QStringList{nameOf(2), nameOf(3), nameOf(1)}));
    ASSERT_FALSE(moveDic(store, entryOf(1), 2, +1));
    ASSERT_FALSE(moveDic(store, entryOf(2), 2, -1));
    EXPECT_EQ(storedNames(), (QStringList{nameOf(2), nameOf(3), nameOf(1)})) << "nothing moves past the ends";
    EXPECT_EQ(stored(keys::DCount), QStringLiteral("3"));

    for (const auto& [count, entry, error] : {std::tuple{"3", 4, 9}, std::tuple{"x", 1, 13}}) {
        storeCount(QString::fromLatin1(count));
        const Outcome refused = moveDic(store, entryOf(entry), entry, -1);
        ASSERT_TRUE(refused) << count << entry;
        EXPECT_EQ(refused->number, error);
        EXPECT_EQ(storedNames(), (QStringList{nameOf(2), nameOf(3), nameOf(1)})) << "nothing written";
    }
}

// --- Append and rewrite ----------------------------------------------------------------------

TEST_F(DicListTest, AppendToAnEmptyStoreWritesEntryOne) {
    ASSERT_FALSE(appendDic(store, "/new.dic", "New"));

    EXPECT_EQ(storedFile(1), QStringLiteral("/new.dic"));
    EXPECT_EQ(storedName(1), QStringLiteral("New"));
    EXPECT_EQ(stored(keys::DCount), QStringLiteral("1"));
}

// The keys of entry 4 are what a delete of the last of four leaves behind.
TEST_F(DicListTest, AppendToThreeOverwritesEntryFourAndRaisesTheCount) {
    storeEntries(4);
    storeCount("3");

    ASSERT_FALSE(appendDic(store, "/new.dic", "New"));

    EXPECT_EQ(storedFile(4), QStringLiteral("/new.dic"));
    EXPECT_EQ(storedName(4), QStringLiteral("New"));
    EXPECT_EQ(stored(keys::DCount), QStringLiteral("4"));
    EXPECT_EQ(storedName(3), nameOf(3));
}

struct RefusedAppendCase {
    const char* label;
    QString count;
    int error;
    int entriesStored = 0;
};

class DicListRefusedAppend : public DicListTest, public ::testing::WithParamInterface<RefusedAppendCase> {};

TEST_P(DicListRefusedAppend, WritesNothing) {
    const RefusedAppendCase& c = GetParam();
    storeEntries(c.entriesStored);
    storeCount(c.count);

    const Outcome outcome = appendDic(store, "/new.dic", "New");

    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->number, c.error);
    EXPECT_FALSE(outcome->description.isEmpty());
    EXPECT_EQ(stored(keys::DCount), c.count);
    for (int n : {0, c.entriesStored + 1, 51}) EXPECT_EQ(storedFile(n), Absent) << n;
}

INSTANTIATE_TEST_SUITE_P(Cases, DicListRefusedAppend,
                         ::testing::Values(RefusedAppendCase{"ListFull", "50", 9, 50},
                                           RefusedAppendCase{"CountNotANumber", "x", 13},
                                           RefusedAppendCase{"NegativeCount", "-1", 13}),
                         ByLabel());

TEST_F(DicListTest, RewriteChangesOnlyThatEntry) {
    storeEntries(3);
    storeCount("3");

    ASSERT_FALSE(rewriteDic(store, entryOf(2), 2, {"/edited.dic", "Edited"}));
    ASSERT_FALSE(rewriteDic(store, entryOf(3), 1, {fileOf(3), "Renamed"})) << "found where it is";

    EXPECT_EQ(storedFile(2), QStringLiteral("/edited.dic"));
    EXPECT_EQ(storedName(2), QStringLiteral("Edited"));
    EXPECT_EQ(storedName(1), nameOf(1));
    EXPECT_EQ(storedName(3), QStringLiteral("Renamed"));
    EXPECT_EQ(stored(keys::DCount), QStringLiteral("3"));

    const Outcome gone = rewriteDic(store, entryOf(2), 2, {"/x.dic", "X"});
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->problem, Problem::EntryGone);
    EXPECT_EQ(gone->detail, nameOf(2));
    EXPECT_EQ(storedName(2), QStringLiteral("Edited"));
}

// --- A store that cannot be written ----------------------------------------------------------

TEST_F(DicListTest, AFailedWriteIsReportedWithTheStoresError) {
    storeCount("3");
    // A folder in the settings file's place: every later flush of the store fails.
    ASSERT_TRUE(QFile::remove(store.fileName()));
    ASSERT_TRUE(QDir().mkpath(store.fileName()));

    const Outcome outcome = appendDic(store, "/new.dic", "New");

    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->number, errors::FileAccess);
    EXPECT_EQ(outcome->description, store.error());
    EXPECT_FALSE(outcome->description.isEmpty());
    QDir(store.fileName()).removeRecursively();
}
