#include "dictionaries/DicList.h"

#include "platform/text/UserNumber.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QLocale>

#include <algorithm>

namespace diclist {

namespace {

ErrorInfo listError(int number, const QString& description) { return {number, keys::Application, description}; }

ErrorInfo countNotANumber() {
    return listError(TypeMismatch, QStringLiteral("The number of dictionaries stored in the settings is not valid."));
}

ErrorInfo noSuchEntry(int n) {
    return listError(SubscriptOutOfRange, QStringLiteral("There is no dictionary number %1 in the list.").arg(n));
}

ErrorInfo listFull() {
    return listError(SubscriptOutOfRange,
                     QStringLiteral("The dictionary list is full: it holds at most %1 dictionaries.").arg(Capacity));
}

QString readDics(const SettingsStore& store, const QString& key, const QString& defaultValue) {
    return store.read(keys::section::Dics, key, defaultValue);
}

Outcome writeDics(SettingsStore& store, const QString& key, const QString& value) {
    if (store.write(keys::section::Dics, key, value)) return std::nullopt;
    return listError(FileAccessError, store.error());
}

Outcome removeDics(SettingsStore& store, const QString& key) {
    if (store.remove(keys::section::Dics, key)) return std::nullopt;
    return listError(FileAccessError, store.error());
}

Outcome writeEntry(SettingsStore& store, int n, const QString& file, const QString& name) {
    if (auto failed = writeDics(store, keys::DicFileKey(n), file)) return failed;
    return writeDics(store, keys::DicNameKey(n), name);
}

Outcome writeCount(SettingsStore& store, int count) { return writeDics(store, keys::DCount, QString::number(count)); }

// Entry m takes number m - 1 with the values it has now; its own keys go.
Outcome moveEntryDown(SettingsStore& store, int m) {
    const QString file = readDics(store, keys::DicFileKey(m), keys::NoData);
    const QString name = readDics(store, keys::DicNameKey(m), keys::NoData);
    if (auto failed = writeEntry(store, m - 1, file, name)) return failed;
    if (auto failed = removeDics(store, keys::DicNameKey(m))) return failed;
    return removeDics(store, keys::DicFileKey(m));
}

// /fixdic reads the count as a floating-point number, so "0.0" counts as 0 too. The user's
// decimal separator is accepted as well as the point.
std::optional<double> parseNumber(const QString& text) { return text::userNumber(text); }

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
        const QString file = readDics(store, keys::DicFileKey(n), keys::NoData);
        if (file == keys::NoData) continue;
        const bool isListed = std::any_of(listed.begin(), listed.end(), [&](const ShippedDic& d) { return d.file == file; });
        if (!isListed) others.append({file, readDics(store, keys::DicNameKey(n), keys::NoData)});
    }
    return others;
}

const QString& entryAt(const DicTables::Table& table, int dn) {
    if (dn < 0 || dn > Capacity) throw RaisedError(listError(SubscriptOutOfRange, QStringLiteral("Subscript out of range")));
    return table[static_cast<std::size_t>(dn)];
}

}  // namespace

std::optional<qint16> ReadDicCount(const SettingsStore& store, const QString& defaultText) {
    bool ok = false;
    const short count = readDics(store, keys::DCount, defaultText).trimmed().toShort(&ok);
    return ok ? std::optional<qint16>(count) : std::nullopt;
}

Outcome AppendDic(SettingsStore& store, std::optional<qint16> dicCount, const QString& file, const QString& name) {
    if (!dicCount || *dicCount < 0) return countNotANumber();
    if (*dicCount >= Capacity) return listFull();
    const int n = *dicCount + 1;
    if (auto failed = writeEntry(store, n, file, name)) return failed;
    return writeCount(store, n);
}

Outcome DeleteDic(SettingsStore& store, int k) {
    const std::optional<qint16> count = ReadDicCount(store, keys::DCountNotStored);
    if (!count) return countNotANumber();
    if (k < 1 || k > *count) return noSuchEntry(k);
    for (int m = k + 1; m <= *count; ++m) {
        if (auto failed = moveEntryDown(store, m)) return failed;
    }
    return writeCount(store, *count - 1);
}

Outcome RewriteDic(SettingsStore& store, int n, const QString& file, const QString& name) {
    if (n < 1) return noSuchEntry(n);
    return writeEntry(store, n, file, name);
}

QList<ShippedDic> DefaultDics(const QString& languageCode) {
    const ShippedDic international{QStringLiteral("International.dic"), QStringLiteral("International Morse (Latin)")};
    const ShippedDic russian{QStringLiteral("Russian.dic"), QStringLiteral("Русская азбука Морзе")};
    const ShippedDic russianLatin{keys::FailSafeDicFile, keys::FailSafeDicName};
    if (languageCode.trimmed().compare(QStringLiteral("ru"), Qt::CaseInsensitive) == 0) {
        return {russianLatin, russian, international};
    }
    return {international, russianLatin, russian};
}

QList<ShippedDic> DefaultList(const SettingsStore& store, const QString& programFolder) {
    QList<ShippedDic> list =
        DefaultDics(store.read(keys::section::Settings, keys::UIlanguage, keys::DefaultLanguage));
    for (ShippedDic& dic : list) dic.file = programFile(programFolder, dic.file);
    return list;
}

Outcome WriteFailSafeList(SettingsStore& store, const QString& programFolder) {
    QList<ShippedDic> list = DefaultList(store, programFolder);
    // A count that is not a number is a broken list, which is what the fail-safe list repairs.
    list += otherEntries(store, list);
    if (list.size() > Capacity) list.resize(Capacity);
    return writeList(store, list);
}

Outcome WriteDefaultListIfMissing(SettingsStore& store, const QString& programFolder) {
    if (ReadDicCount(store, keys::DCountNotStored) != qint16(-1)) return std::nullopt;
    return writeList(store, DefaultList(store, programFolder));
}

QString DicTables::GetDic(int dn) const { return entryAt(DicFiles, dn); }

QString DicTables::GetDn(int dn) const { return entryAt(DicNames, dn); }

SelectorFill DicTables::Refill(const SettingsStore& store) {
    SelectorFill fill;
    const qint16 count = ReadDicCount(store, keys::DCountNotStored).value_or(0);
    if (count == -1) {
        fill.listMissing = true;
        return fill;
    }
    for (int n = 1; n <= std::min<int>(count, Capacity); ++n) {
        const auto at = static_cast<std::size_t>(n);
        DicFiles[at] = readDics(store, keys::DicFileKey(n), keys::NoData);
        DicNames[at] = readDics(store, keys::DicNameKey(n), keys::NoData);
        fill.items.append(DicNames[at]);
    }
    fill.selectedIndex = fill.items.indexOf(DicNames[1]);
    return fill;
}

}  // namespace diclist
