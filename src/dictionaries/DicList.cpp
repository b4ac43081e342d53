#include "dictionaries/DicList.h"

#include "platform/text/UserNumber.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <variant>

namespace diclist {

namespace {

ErrorInfo listError(int number, const QString& description) { return {number, keys::Application, description}; }

Failure failure(int number, const QString& description, Problem problem, const QString& detail = {}) {
    return {listError(number, description), problem, detail, {}};
}

Failure countNotANumber() {
    return failure(errors::TypeMismatch, QStringLiteral("The number of dictionaries stored in the settings is not valid."),
                   Problem::CountNotANumber);
}

Failure listFull() {
    return failure(errors::SubscriptOutOfRange,
                   QStringLiteral("The dictionary list is full: it holds at most %1 dictionaries.").arg(Capacity),
                   Problem::ListFull, QString::number(Capacity));
}

Failure notWritten(const SettingsStore& store) {
    Failure failed = failure(errors::FileAccess, store.error(), Problem::NotWritten, store.fileName());
    failed.settings = store.problem();
    return failed;
}

Failure notLocked(const SettingsStore& store, const SettingsStore::Lock& lock) {
    if (lock.heldElsewhere()) {
        return failure(errors::FileAccess,
                       QStringLiteral("The dictionary list is being changed in another Tappograph window (the lock "
                                      "file %1 is taken). Try again in a moment.")
                           .arg(lock.fileName()),
                       Problem::ListBusy, lock.fileName());
    }
    const SettingsStore::Problem why{text::FileFailure::CannotWrite, store.fileName(), {}, {}, lock.fileName()};
    Failure failed = failure(errors::FileAccess, why.message(), Problem::NotWritten, store.fileName());
    failed.settings = why;
    return failed;
}

// Runs `change` while this instance holds the store's lock; nothing is written without it.
template <class Change>
Outcome underLock(SettingsStore& store, Change change) {
    // The lock is a local of this function, so it lasts until change() has returned; what change
    // reads and what it then writes belong to one locked step.
    const SettingsStore::Lock lock(store);
    if (!lock.isHeld()) return notLocked(store, lock);
    return change();
}

QString readDics(const SettingsStore& store, const QString& key, const QString& defaultValue) {
    return store.read(keys::section::Dics, key, defaultValue);
}

Outcome writeDics(SettingsStore& store, const QString& key, const QString& value) {
    if (store.write(keys::section::Dics, key, value)) return std::nullopt;
    return notWritten(store);
}

Outcome removeDics(SettingsStore& store, const QString& key) {
    if (store.remove(keys::section::Dics, key)) return std::nullopt;
    return notWritten(store);
}

Outcome writeEntry(SettingsStore& store, int n, const QString& file, const QString& name) {
    if (auto failed = writeDics(store, keys::dicFileKey(n), file)) return failed;
    return writeDics(store, keys::dicNameKey(n), name);
}

Outcome writeCount(SettingsStore& store, int count) { return writeDics(store, keys::DCount, QString::number(count)); }

Entry storedEntry(const SettingsStore& store, int n) {
    return {readDics(store, keys::dicFileKey(n), keys::NoData), readDics(store, keys::dicNameKey(n), keys::NoData)};
}

// Where `entry` is among entries 1..count (see findDic).
int numberOf(const SettingsStore& store, int count, const Entry& entry, int shownAs) {
    // The shown number is tried first, which matters for duplicates: with equal entries at 2 and 5
    // and shownAs 5 the result is 5, while the loop alone would give 2. The range check keeps out
    // keys left behind above the count.
    if (shownAs >= 1 && shownAs <= count && storedEntry(store, shownAs) == entry) return shownAs;
    for (int n = 1; n <= count; ++n) {
        if (n != shownAs && storedEntry(store, n) == entry) return n;
    }
    return 0;
}

// The number of `entry` in the list as stored now, and the stored count.
struct Located {
    int number;
    int count;
};

// Where `entry` is, for a change of it: CountNotANumber or EntryGone when it cannot be found.
std::variant<Located, Failure> locate(const SettingsStore& store, const Entry& entry, int shownAs) {
    const std::optional<qint16> count = ReadDicCount(store, keys::DCountNotStored);
    if (!count) return countNotANumber();
    const int n = numberOf(store, *count, entry, shownAs);
    if (n == 0) return entryGone(entry);
    return Located{n, *count};
}

// Entry m takes number m - 1 with the values it has now; its own keys go.
Outcome moveEntryDown(SettingsStore& store, int m) {
    const QString file = readDics(store, keys::dicFileKey(m), keys::NoData);
    const QString name = readDics(store, keys::dicNameKey(m), keys::NoData);
    if (auto failed = writeEntry(store, m - 1, file, name)) return failed;
    if (auto failed = removeDics(store, keys::dicNameKey(m))) return failed;
    return removeDics(store, keys::dicFileKey(m));
}

// /fixdic reads the count as a floating-point number, so "0.0" counts as 0 too. The user's
// decimal separator is accepted as well as the point.
std::optional<double> parseNumber(const QString& text) { return text::userNumber(text); }

// otherEntries compares paths as plain text, so the form given here, with native separators,
// decides which stored entries count as shipped ones.
QString programFile(const QString& programFolder, const QString& file) {
    return QDir::toNativeSeparators(QDir(programFolder).filePath(file));
}

Outcome writeList(SettingsStore& store, const QList<ShippedDic>& entries) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (auto failed = writeEntry(store, int(i) + 1, entries[i].file, entries[i].name)) return failed;
    }
    return writeCount(store, int(entries.size()));
}

// Entries 1 .. count of the stored list that have a file and are not among `listed`.
QList<ShippedDic> otherEntries(const SettingsStore& store, const QList<ShippedDic>& listed) {
    QList<ShippedDic> others;
    const std::optional<double> count = parseNumber(readDics(store, keys::DCount, keys::DCountEmpty));
    if (!count || !(*count >= 1)) return others;
    const int last = int(std::min(*count, double(Capacity)));
    for (int n = 1; n <= last; ++n) {
        const QString file = readDics(store, keys::dicFileKey(n), keys::NoData);
        if (file == keys::NoData) continue;
        const bool isListed = std::any_of(listed.begin(), listed.end(), [&](const ShippedDic& d) { return d.file == file; });
        if (!isListed) others.append({file, readDics(store, keys::dicNameKey(n), keys::NoData)});
    }
    return others;
}

const QString& entryAt(const DicTables::Table& table, int dn) {
    if (dn < 0 || dn > Capacity) throw RaisedError(listError(errors::SubscriptOutOfRange, QStringLiteral("Subscript out of range")));
    return table[static_cast<std::size_t>(dn)];
}

// The number of the entry of `file` and `name` among entries 1..count, else of the first entry
// of `file` (its name was changed in the editor); 0 when there is none.
int entryOf(const DicTables& tables, int count, const QString& file, const QString& name) {
    int sameFile = 0;
    for (int n = 1; n <= count; ++n) {
        const auto at = static_cast<std::size_t>(n);
        if (tables.files[at] != file) continue;
        if (tables.names[at] == name) return n;
        if (!sameFile) sameFile = n;
    }
    return sameFile;
}

}  // namespace

// How many of entries 1..limit are stored, counted from 1 up to the first with neither a file
// nor a name.
int storedEntries(const SettingsStore& store, qlonglong limit) {
    const QString none = QStringLiteral("<not stored>");
    int n = 0;
    while (n < limit && (readDics(store, keys::dicFileKey(n + 1), none) != none ||
                         readDics(store, keys::dicNameKey(n + 1), none) != none)) {
        ++n;
    }
    return n;
}

std::optional<qint16> ReadDicCount(const SettingsStore& store, const QString& defaultText) {
    bool ok = false;
    const qlonglong count = readDics(store, keys::DCount, defaultText).trimmed().toLongLong(&ok);
    if (!ok || count < std::numeric_limits<qint16>::min()) return std::nullopt;
    if (count <= 0) return qint16(count);
    // A count beyond the entries stored ("dcount=99999" with one entry) counts what is there.
    return qint16(storedEntries(store, std::min<qlonglong>(count, std::numeric_limits<qint16>::max())));
}

QList<Entry> readEntries(const SettingsStore& store) {
    QList<Entry> entries;
    const int count = ReadDicCount(store, keys::DCountNotStored).value_or(0);
    for (int n = 1; n <= count; ++n) entries.append(storedEntry(store, n));
    return entries;
}

Failure entryGone(const Entry& entry) {
    return failure(errors::SubscriptOutOfRange,
                   QStringLiteral("The dictionary “%1” is no longer in the list: it was changed in another "
                                  "Tappograph window.")
                       .arg(entry.name),
                   Problem::EntryGone, entry.name);
}

int findDic(const SettingsStore& store, const Entry& entry, int shownAs) {
    const int count = ReadDicCount(store, keys::DCountNotStored).value_or(0);
    return numberOf(store, count, entry, shownAs);
}

Outcome appendDic(SettingsStore& store, const QString& file, const QString& name) {
    return underLock(store, [&]() -> Outcome {
        const std::optional<qint16> count = ReadDicCount(store, keys::DCountEmpty);
        if (!count || *count < 0) return countNotANumber();
        if (*count >= Capacity) return listFull();
        const int n = *count + 1;
        if (auto failed = writeEntry(store, n, file, name)) return failed;
        return writeCount(store, n);
    });
}

Outcome deleteDic(SettingsStore& store, const Entry& entry, int shownAs) {
    return underLock(store, [&]() -> Outcome {
        const auto found = locate(store, entry, shownAs);
        if (const Failure* refused = std::get_if<Failure>(&found)) return *refused;
        const auto [k, count] = std::get<Located>(found);
        for (int m = k + 1; m <= count; ++m) {
            if (auto failed = moveEntryDown(store, m)) return failed;
        }
        return writeCount(store, count - 1);
    });
}

Outcome moveDic(SettingsStore& store, const Entry& entry, int shownAs, int step) {
    return underLock(store, [&]() -> Outcome {
        const auto found = locate(store, entry, shownAs);
        if (const Failure* refused = std::get_if<Failure>(&found)) return *refused;
        const auto [k, count] = std::get<Located>(found);
        const int m = k + step;
        if (m < 1 || m > count) return std::nullopt;
        const Entry neighbour = storedEntry(store, m);
        if (auto failed = writeEntry(store, k, neighbour.file, neighbour.name)) return failed;
        return writeEntry(store, m, entry.file, entry.name);
    });
}

Outcome rewriteDic(SettingsStore& store, const Entry& entry, int shownAs, const Entry& changed) {
    return underLock(store, [&]() -> Outcome {
        const auto found = locate(store, entry, shownAs);
        if (const Failure* refused = std::get_if<Failure>(&found)) return *refused;
        return writeEntry(store, std::get<Located>(found).number, changed.file, changed.name);
    });
}

QList<ShippedDic> defaultDics(const QString& languageCode) {
    const ShippedDic international{QStringLiteral("International.dic"), QStringLiteral("International Morse (Latin)")};
    const ShippedDic russian{QStringLiteral("Russian.dic"), QStringLiteral("Русская азбука Морзе")};
    const ShippedDic russianLatin{keys::FailSafeDicFile, keys::FailSafeDicName};
    if (languageCode.trimmed().compare(QStringLiteral("ru"), Qt::CaseInsensitive) == 0) {
        return {russianLatin, russian, international};
    }
    return {international, russianLatin, russian};
}

QList<ShippedDic> defaultList(const SettingsStore& store, const QString& programFolder) {
    QList<ShippedDic> list =
        defaultDics(store.read(keys::section::Settings, keys::UIlanguage, keys::DefaultLanguage));
    for (ShippedDic& dic : list) dic.file = programFile(programFolder, dic.file);
    return list;
}

Outcome writeFailSafeList(SettingsStore& store, const QString& programFolder) {
    return underLock(store, [&] {
        QList<ShippedDic> list = defaultList(store, programFolder);
        // A count that is not a number is a broken list, which is what the fail-safe list repairs.
        list += otherEntries(store, list);
        if (list.size() > Capacity) list.resize(Capacity);
        return writeList(store, list);
    });
}

Outcome writeDefaultListIfMissing(SettingsStore& store, const QString& programFolder) {
    const auto listStored = [&] { return ReadDicCount(store, keys::DCountNotStored) != qint16(-1); };
    if (listStored()) return std::nullopt;  // the usual start: no lock needed
    return underLock(store, [&]() -> Outcome {
        if (listStored()) return std::nullopt;
        return writeList(store, defaultList(store, programFolder));
    });
}

QString DicTables::filePath(int dn) const { return entryAt(files, dn); }

QString DicTables::displayName(int dn) const { return entryAt(names, dn); }

SelectorFill DicTables::refill(const SettingsStore& store, int chosen) {
    const bool hadChoice = chosen >= 1 && chosen <= Capacity;
    const QString chosenFile = hadChoice ? files[static_cast<std::size_t>(chosen)] : QString();
    const QString chosenName = hadChoice ? names[static_cast<std::size_t>(chosen)] : QString();
    SelectorFill fill;
    const qint16 count = ReadDicCount(store, keys::DCountNotStored).value_or(0);
    if (count == -1) {
        fill.listMissing = true;
        return fill;
    }
    for (int n = 1; n <= std::min<int>(count, Capacity); ++n) {
        const auto at = static_cast<std::size_t>(n);
        files[at] = readDics(store, keys::dicFileKey(n), keys::NoData);
        names[at] = readDics(store, keys::dicNameKey(n), keys::NoData);
        fill.items.append(names[at]);
    }
    fill.selectedIndex = fill.items.indexOf(names[1]);
    if (const int kept = hadChoice ? entryOf(*this, int(fill.items.size()), chosenFile, chosenName) : 0) {
        fill.selectedIndex = kept - 1;
        fill.choiceKept = true;
    }
    return fill;
}

int DicTables::entryNumber(int count, const QString& file, const QString& name) const {
    return entryOf(*this, std::min(count, Capacity), file, name);
}

}  // namespace diclist
