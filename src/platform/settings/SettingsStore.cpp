#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>

namespace {

QString address(const QString& section, const QString& key) {
    return section.toLower() + u'/' + key.toLower();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QTemporaryFile scratchCopy() {
    const QDir memory(QStringLiteral("/dev/shm"));  // a full disk cannot stop the copy there
    return memory.exists() ? QTemporaryFile(memory.filePath(QStringLiteral("tappograph-XXXXXX"))) : QTemporaryFile();
}

// QSettings writes through a buffered QSaveFile, which misses a write error that shows only when
// the buffer is flushed at commit (a full disk) and then puts the cut-off file in place of the
// old one. Checks, under the lock that QSettings takes for writing, that the file on disk holds
// what QSettings holds for it, and else puts the old file back; false then. A QSettings object
// on the same path shares the process's view of the file, so the bytes on disk are read from a
// copy.
bool keptWhole(const QString& path, const QByteArray& before) {
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) return true;  // cannot tell
    const QSettings written(path, QSettings::IniFormat);
    const QByteArray bytes = contents(path);
    QTemporaryFile copy = scratchCopy();
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) return true;  // cannot tell
    const QSettings onDisk(copy.fileName(), QSettings::IniFormat);
    bool same = onDisk.allKeys() == written.allKeys();
    for (const QString& key : written.allKeys()) same = same && onDisk.value(key) == written.value(key);
    if (same) return true;

    if (before.isEmpty()) {
        QFile::remove(path);
    } else {
        QSaveFile old(path);
        if (old.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && old.write(before) == before.size()) old.commit();
    }
    return false;
}

}  // namespace

SettingsStore::SettingsStore(const QString& application)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, application,
                                            application)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString& section, const QString& key, const QString& defaultValue) const {
    settings_->sync();  // pick up what another instance of the program wrote meanwhile
    const QVariant value = settings_->value(storedAddress(section, key));
    return value.isValid() ? value.toString() : defaultValue;
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    renewAfterFailure();
    settings_->setValue(storedAddress(section, key), value);
    return flush();
}

bool SettingsStore::remove(const QString& section, const QString& key) {
    renewAfterFailure();
    const QString wanted = address(section, key);
    for (const QString& stored : settings_->allKeys()) {
        if (stored.compare(wanted, Qt::CaseInsensitive) == 0) settings_->remove(stored);
    }
    return flush();
}

// The program writes its names in lower case, but a file written by hand or by an installer
// may spell them in any case ("[Dics]" / "DCount="): the program's own spelling when the file
// holds it, else the first spelling of the name the file holds, else the program's.
QString SettingsStore::storedAddress(const QString& section, const QString& key) const {
    const QString wanted = address(section, key);
    if (settings_->contains(wanted)) return wanted;
    const QStringList stored = settings_->allKeys();
    const auto found = std::find_if(stored.begin(), stored.end(), [&](const QString& name) {
        return name.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    return found == stored.end() ? wanted : *found;
}

QString SettingsStore::fileName() const { return settings_->fileName(); }

// Not the name QSettings locks for its own writes, which happen while this lock is held.
SettingsStore::Lock::Lock(const SettingsStore& store, std::chrono::milliseconds timeout)
    : file_(std::make_unique<QLockFile>(store.fileName() + QStringLiteral(".change.lock"))) {
    QDir().mkpath(QFileInfo(store.fileName()).path());  // before the first write of a new user
    held_ = file_->tryLock(timeout);
    heldElsewhere_ = !held_ && file_->error() == QLockFile::LockFailedError;
}

SettingsStore::Lock::~Lock() = default;  // QLockFile unlocks and removes the file

QString SettingsStore::Lock::fileName() const { return file_->fileName(); }

bool SettingsStore::flush() {
    const QString path = settings_->fileName();
    const QByteArray before = contents(path);
    settings_->sync();
    // A FormatError tells only that the file was damaged when it was read (the write replaces
    // it), and QSettings keeps its first error, so the file on disk decides.
    if (settings_->status() == QSettings::AccessError || !keptWhole(path, before)) {
        error_ = QStringLiteral("The settings file %1 cannot be written").arg(path);
        return false;
    }
    error_.clear();
    return true;
}

// A QSettings object keeps its first error for good, so after a failed write every later one
// would be reported as failed too, even once the disk has room again: the next write after a
// failure starts on a fresh object.
void SettingsStore::renewAfterFailure() {
    if (error_.isEmpty()) return;
    settings_ = std::make_unique<QSettings>(settings_->format(), settings_->scope(),
                                            settings_->organizationName(), settings_->applicationName());
}
