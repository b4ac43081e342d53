#pragma once

#include "platform/ErrorInfo.h"
#include "platform/settings/SettingsStore.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <array>
#include <optional>

// The dictionary list: numbered entries (file path, display name) in section "Dics" of the
// settings store, the main window's copy of it, and the changes the dictionary windows make.
namespace diclist {

// The main window's tables hold entries 1..50; a longer stored list is shown up to here.
inline constexpr int Capacity = 50;

// Why a change of the list did not go through.
enum class Problem {
    CountNotANumber,  // the stored count is not a valid number
    EntryGone,        // the entry a window showed is no longer in the list; `detail` is its name
    ListFull,         // `detail` is the capacity
    NotWritten,       // the settings store (or its lock file) could not be written; `detail` is its file
    ListBusy,         // another instance of the program kept the list locked; `detail` is the lock file
};

struct Failure : ErrorInfo {
    Problem problem = Problem::NotWritten;
    QString detail;
    SettingsStore::Problem settings;  // for NotWritten: why, in parts
};

// The result of a change of the list: nothing when every step went through, else the
// failure to show the user. A change stops at its first failed step.
using Outcome = std::optional<Failure>;

// An entry of the list as a window shows it: its file and its display name ("Нет данных" for
// a key that is not stored).
struct Entry {
    QString file;
    QString name;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// "DCount" as a 16-bit whole number, `defaultText` standing in when nothing is stored. A count
// larger than the entries stored (counted from 1 up to the first with neither a file nor a
// name) is the number of those entries. Nothing when the text is not a whole number
// (surrounding spaces allowed) or is below the 16-bit range.
std::optional<qint16> ReadDicCount(const SettingsStore& store, const QString& defaultText);

// Entries 1..count as stored now; nothing when the count is not a number or not stored.
QList<Entry> readEntries(const SettingsStore& store);

// Where `entry`, which a window showed as number `shownAs`, is in the list now: `shownAs`
// while it still holds that entry, else the first number that does; 0 when none does.
int findDic(const SettingsStore& store, const Entry& entry, int shownAs);

// What a window says when the entry it showed is no longer in the list (9, EntryGone).
Failure entryGone(const Entry& entry);

// Each change below is made under the settings store's lock (SettingsStore::Lock) on the list
// as stored at that moment, so that another instance of the program changing the list at the
// same time neither loses its entries nor has them overwritten. An entry a window showed is
// found again by its file and name, wherever it has moved. Nothing is written when the lock is
// not taken in time (ListBusy) or its file cannot be created (NotWritten).

// The add dialog's Install: the entry after the last gets `file` and `name`, then the count
// grows. Refused (nothing written) when the count is not a valid number (13) or the list is
// full (9); no count stored counts as 0.
Outcome appendDic(SettingsStore& store, const QString& file, const QString& name);

// The manager's delete of `entry`: later entries move down one number, the count drops by one.
// Refused (nothing written) when the count is not a number (13) or the entry is gone (9).
Outcome deleteDic(SettingsStore& store, const Entry& entry, int shownAs);

// The manager's move: `entry` changes places with its neighbour above (step -1) or below (+1)
// as the list is now; at the top or the bottom nothing changes. Refused (nothing written) when
// the count is not a number (13) or the entry is gone (9).
Outcome moveDic(SettingsStore& store, const Entry& entry, int shownAs, int step);

// The editor's save: `entry` takes the file and name of `changed`; the count stays. Refused
// (nothing written) when the count is not a number (13) or the entry is gone (9).
Outcome rewriteDic(SettingsStore& store, const Entry& entry, int shownAs, const Entry& changed);

// A dictionary that comes with the program: its file in the program folder and the name the
// list shows.
struct ShippedDic {
    QString file;
    QString name;
};

// The shipped dictionaries in the order of the default list for an interface language:
// International first, or for Russian ("ru") the Russian-Latin dictionary first.
QList<ShippedDic> defaultDics(const QString& languageCode);

// The default list for the interface language stored in the settings ("en" when none is
// stored): the files as full paths in `programFolder`.
QList<ShippedDic> defaultList(const SettingsStore& store, const QString& programFolder);

// /fixdic (under the lock): the list becomes the default list, followed by the entries of the
// stored list that are not in it (in their order, up to the capacity; entries without a stored
// file are left out). A count that is 0, not stored or not a number leaves only the default list.
Outcome writeFailSafeList(SettingsStore& store, const QString& programFolder);

// A first start: with no count stored, the default list is written (under the lock); a
// stored list is left as it is.
Outcome writeDefaultListIfMissing(SettingsStore& store, const QString& programFolder);

// What the main window's cmbDic shows after a refill.
struct SelectorFill {
    bool listMissing = false;  // no count stored: the caller shows "CantLoadDicList" and closes
    QStringList items;         // item k shows entry k + 1
    int selectedIndex = -1;    // -1: nothing selected
    bool choiceKept = false;   // the entry chosen before is selected again
};

// The main window's copy of the list.
class DicTables {
public:
    using Table = std::array<QString, Capacity + 1>;  // index 0 is never filled

    Table files;
    Table names;

    // The file path and the display name of entry dn; RaisedError 9 for dn outside 0..50.
    QString filePath(int dn) const;
    QString displayName(int dn) const;

    // Re-reads entries 1..count (at most 50) from the store into the tables. A count that is
    // not a number lists nothing. Entries above the count keep what an earlier refill read.
    // The entry `chosen` (0: none) of the tables as they were is selected again where the list
    // still holds it (the same file and name, wherever it moved); else entry 1 is.
    SelectorFill refill(const SettingsStore& store, int chosen = 0);

    // The number of the entry of `file` and `name` among entries 1..count, else of the first
    // entry of `file`; 0 when there is none.
    int entryNumber(int count, const QString& file, const QString& name = {}) const;
};

}  // namespace diclist
