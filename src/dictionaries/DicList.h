#pragma once

#include "platform/ErrorInfo.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <array>
#include <optional>

class SettingsStore;

// The dictionary list: numbered entries (file path, display name) in section "Dics" of the
// settings store, the main window's copy of it, and the changes the dictionary windows make.
namespace diclist {

// The main window's tables hold entries 1..50; a longer stored list is shown up to here.
inline constexpr int Capacity = 50;

// Error numbers, with the run time's meanings.
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileAccessError = 75;  // the settings store could not be written

// The result of a change of the list: nothing when every step went through, else the
// failure to show the user. A change stops at its first failed step.
using Outcome = std::optional<ErrorInfo>;

// "DCount" as a 16-bit whole number, `defaultText` standing in when nothing is stored.
// Nothing when the text is not a whole number (surrounding spaces allowed) or does not fit.
std::optional<qint16> ReadDicCount(const SettingsStore& store, const QString& defaultText);

// The add dialog's Install: entry dicCount + 1 gets `file` and `name`, then the count grows.
// `dicCount` is what ReadDicCount gave with the default "0" when the dialog opened. Refused
// (nothing written) when that was not a valid count (13) or the list is full (9).
Outcome AppendDic(SettingsStore& store, std::optional<qint16> dicCount, const QString& file, const QString& name);

// The manager's delete of entry k: later entries move down one number, the count drops by
// one. Refused (nothing written) when the count is not a number (13) or k is not in 1..count (9).
Outcome DeleteDic(SettingsStore& store, int k);

// The editor's save: overwrites file and name of entry n; the count stays. Refused for n < 1 (9).
Outcome RewriteDic(SettingsStore& store, int n, const QString& file, const QString& name);

// A dictionary that comes with the program: its file in the program folder and the name the
// list shows.
struct ShippedDic {
    QString file;
    QString name;
};

// The shipped dictionaries in the order of the default list for an interface language:
// International first, or for Russian ("ru") the Russian-Latin dictionary first.
QList<ShippedDic> DefaultDics(const QString& languageCode);

// The default list for the interface language stored in the settings ("en" when none is
// stored): the files as full paths in `programFolder`.
QList<ShippedDic> DefaultList(const SettingsStore& store, const QString& programFolder);

// /fixdic: the list becomes the default list, followed by the entries of the stored list that
// are not in it (in their order, up to the capacity; entries without a stored file are left
// out). A count that is 0, not stored or not a number leaves only the default list.
Outcome WriteFailSafeList(SettingsStore& store, const QString& programFolder);

// A first start: with no count stored, the default list is written; a stored list is left as
// it is.
Outcome WriteDefaultListIfMissing(SettingsStore& store, const QString& programFolder);

// What the main window's cmbDic shows after a refill.
struct SelectorFill {
    bool listMissing = false;  // no count stored: the caller shows "CantLoadDicList" and closes
    QStringList items;         // item k shows entry k + 1
    int selectedIndex = -1;    // -1: nothing selected
};

// The main window's copy of the list.
class DicTables {
public:
    using Table = std::array<QString, Capacity + 1>;  // index 0 is never filled

    Table DicFiles;
    Table DicNames;

    // The file path and the display name of entry dn; RaisedError 9 for dn outside 0..50.
    QString GetDic(int dn) const;
    QString GetDn(int dn) const;

    // Re-reads entries 1..count (at most 50) from the store into the tables. A count that is
    // not a number lists nothing. Entries above the count keep what an earlier refill read.
    SelectorFill Refill(const SettingsStore& store);
};

}  // namespace diclist
