#include "platform/settings/SettingsStore.h"

#include "platform/text/TextCodec.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Where QSettings keeps the program's user settings in INI form. The store opens that one file
// itself, so that it can look at it first: QSettings would wait for ever on a pipe.
QString settingsFile(const QString& application) {
    const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return config.filePath(application + u'/' + application + QStringLiteral(".conf"));
}

// A folder, a pipe or a device where the settings file should be: the store leaves it alone.
text::FileProblem unusable(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) return {};
    return {info.isDir() ? text::FileFailure::IsFolder : text::FileFailure::NotRegular, path, {}};
}

// The system's reason why `path` (or the folder it would be made in) cannot be written, when
// it tells one.
QString whyNotWritable(const QString& path) {
#ifdef Q_OS_UNIX
    const QFileInfo info(path);
    const QString place = info.exists() ? path : info.absolutePath();
    if (QFileInfo::exists(place) && ::access(QFile::encodeName(place).constData(), W_OK) != 0) {
        return text::systemReason(errno);
    }
#else
    Q_UNUSED(path);
#endif
    return {};
}

QString address(const QString& section, const QString& key) {
    return section.toLower() + u'/' + key.toLower();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value as the file holds it: the whole text after the "=" of its line, with the white space
// around it trimmed; commas, semicolons, quotes and backslashes inside it are part of it. A
// value written whole in double quotes (as the store writes one when it needs to) is the text
// between them, in which a backslash before \, ", n, r or t stands for that character (and
// any other double quote means the quotes do not enclose the whole value); a value
// whole in single quotes is the text between them. "@@" at the start stands for "@" (as
// earlier versions wrote it).
QString valueText(QStringView raw) {
    raw = raw.trimmed();
    const auto enclosedIn = [raw](QChar quote) { return raw.size() >= 2 && raw.front() == quote && raw.back() == quote; };
    if (enclosedIn(u'\'')) return raw.sliced(1, raw.size() - 2).toString();
    const QString literal = (raw.startsWith(u"@@") ? raw.sliced(1) : raw).toString();
    if (!enclosedIn(u'"')) return literal;
    const QStringView inner = raw.sliced(1, raw.size() - 2);
    static const QString escaped = QStringLiteral("\\\"nrt");
    static constexpr char16_t meant[] = u"\\\"\n\r\t";
    QString value;
    value.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'"') return literal;  // quotes that do not enclose the whole value: "a", "b"
        if (inner[i] == u'\\' && i + 1 < inner.size()) {
            if (const qsizetype at = escaped.indexOf(inner[i + 1]); at >= 0) {
                value += QChar(meant[at]);
                ++i;
                continue;
            }
        }
        value += inner[i];
    }
    return value;
}

// Writes `value` so that valueText reads it back as it is: as it is where it can, else in
// double quotes.
QString writtenText(const QString& value) {
    const auto enclosedIn = [&value](QChar quote) { return value.size() >= 2 && value.front() == quote && value.back() == quote; };
    const bool plain = value == value.trimmed() && !value.startsWith(u'@') && !enclosedIn(u'\'') && !enclosedIn(u'"') &&
                       std::none_of(value.begin(), value.end(), [](QChar c) { return c < u' '; });
    if (plain) return value;
    QString text = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': text += QStringLiteral("\\\\"); break;
        case u'"': text += QStringLiteral("\\\""); break;
        case u'\n': text += QStringLiteral("\\n"); break;
        case u'\r': text += QStringLiteral("\\r"); break;
        case u'\t': text += QStringLiteral("\\t"); break;
        default: text += c;
        }
    }
    return text + u'"';
}

// The settings file in INI form: "[section]" lines and "key=value" lines, each value read whole
// (see valueText). QSettings' own INI form would read "Morse, Latin" as a list, cut a value at
// a semicolon and, on its next write, write back what it read that way.
bool readSettingsFile(QIODevice& device, QSettings::SettingsMap& map) {
    const QString file = text::decode(device.readAll()).text;
    QString section;
    for (QStringView line : QStringView(file).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.lastIndexOf(u']');
            section = (end > 0 ? line.sliced(1, end - 1) : line.sliced(1)).trimmed().toString();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        const QString key = line.first(equals).trimmed().toString();
        const bool general = section.isEmpty() || section.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0;
        map.insert(general ? key : section + u'/' + key, valueText(line.sliced(equals + 1)));
    }
    return true;
}

bool writeSettingsFile(QIODevice& device, const QSettings::SettingsMap& map) {
    QString text;
    QString section;
    bool first = true;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString keySection = slash > 0 ? it.key().first(slash) : QStringLiteral("General");
        if (first || keySection != section) {
            if (!first) text += u'\n';
            text += u'[' + keySection + QStringLiteral("]\n");
            section = keySection;
            first = false;
        }
        text += (slash > 0 ? it.key().sliced(slash + 1) : it.key()) + u'=' + writtenText(it.value().toString()) + u'\n';
    }
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

QSettings::Format settingsFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), readSettingsFile, writeSettingsFile, Qt::CaseSensitive);
    return format;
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
    const QSettings written(path, settingsFormat());
    const QByteArray bytes = contents(path);
    QTemporaryFile copy = scratchCopy();
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) return true;  // cannot tell
    const QSettings onDisk(copy.fileName(), settingsFormat());
    bool same = onDisk.allKeys() == written.allKeys();
    for (const QString& key : written.allKeys()) same = same && onDisk.value(key) == written.value(key);
    if (same) return true;

    if (before.isEmpty()) {
        QFile::remove(path);
    } else {
        text::writeFileAtomically(path, before);
    }
    return false;
}

// About how many bytes QSettings writes for what `settings` holds.
qint64 writtenSize(const QSettings& settings) {
    qint64 size = 0;
    for (const QString& key : settings.allKeys()) size += key.toUtf8().size() + settings.value(key).toString().toUtf8().size() + 4;
    return size;
}

// QSaveFile, which QSettings writes through, keeps no reason for a failure: as many bytes
// written to a temporary file beside the settings file tell it. The file is never replaced.
QString whyNotWritten(const QString& path, qint64 bytes) {
#ifdef Q_OS_UNIX
    text::AtomicFile probe;
    if (const text::FileProblem problem = probe.open(path)) return problem.reason;
    const QByteArray block(64 * 1024, '\0');
    for (qint64 left = bytes; left > 0;) {
        const qint64 n = std::min<qint64>(left, block.size());
        const ssize_t put = ::write(probe.handle(), block.constData(), std::size_t(n));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return text::systemReason(put == 0 ? ENOSPC : errno);
        left -= put;
    }
    return ::fsync(probe.handle()) == 0 ? QString() : text::systemReason(errno);
#else
    Q_UNUSED(path);
    Q_UNUSED(bytes);
    return {};
#endif
}

}  // namespace

SettingsStore::SettingsStore(const QString& application) : path_(settingsFile(application)) {}

SettingsStore::~SettingsStore() = default;

QSettings* SettingsStore::settings() const {
    if (unusable(path_)) return nullptr;
    if (!settings_) settings_ = std::make_unique<QSettings>(path_, settingsFormat());
    return settings_.get();
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& defaultValue) const {
    QSettings* settings = this->settings();
    if (!settings) return defaultValue;
    settings->sync();  // pick up what another instance of the program wrote meanwhile
    const QVariant value = settings->value(storedAddress(*settings, section, key));
    return value.isValid() ? value.toString() : defaultValue;
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    renewAfterFailure();
    QSettings* settings = this->settings();
    if (settings) settings->setValue(storedAddress(*settings, section, key), value);
    return flush();
}

bool SettingsStore::remove(const QString& section, const QString& key) {
    renewAfterFailure();
    QSettings* settings = this->settings();
    if (settings) {
        const QString wanted = address(section, key);
        for (const QString& stored : settings->allKeys()) {
            if (stored.compare(wanted, Qt::CaseInsensitive) == 0) settings->remove(stored);
        }
    }
    return flush();
}

// The program writes its names in lower case, but a file written by hand or by an installer
// may spell them in any case ("[Dics]" / "DCount="): the program's own spelling when the file
// holds it, else the first spelling of the name the file holds, else the program's.
QString SettingsStore::storedAddress(const QSettings& settings, const QString& section, const QString& key) {
    const QString wanted = address(section, key);
    if (settings.contains(wanted)) return wanted;
    const QStringList stored = settings.allKeys();
    const auto found = std::find_if(stored.begin(), stored.end(), [&](const QString& name) {
        return name.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (found != stored.end()) return *found;
    // A new key goes into the section the file already has, however it is spelt ("[Dics]"),
    // rather than into a second one.
    const QString group = section.toLower() + u'/';
    if (std::any_of(stored.begin(), stored.end(), [&](const QString& name) { return name.startsWith(group); })) return wanted;
    const auto sameSection = std::find_if(stored.begin(), stored.end(), [&](const QString& name) {
        return name.startsWith(group, Qt::CaseInsensitive);
    });
    return sameSection == stored.end() ? wanted : sameSection->first(group.size()) + key.toLower();
}

QString SettingsStore::fileName() const { return path_; }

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
    QSettings* settings = this->settings();
    if (!settings) {
        problem_ = {text::FileFailure::CannotWrite, path_, {}, unusable(path_), {}};
        return false;
    }
    const QByteArray before = contents(path_);
    settings->sync();
    // A FormatError tells only that the file was damaged when it was read (the write replaces
    // it), and QSettings keeps its first error, so the file on disk decides.
    if (settings->status() == QSettings::AccessError || !keptWhole(path_, before)) {
        problem_ = failure(whyNotWritten(path_, writtenSize(*settings)));
        return false;
    }
    text::syncFolderOf(path_);
    problem_ = {};
    return true;
}

// QSettings does not say why it failed: a file that exists but cannot be read is told as
// such (QSettings then writes nothing), else the system's reason why it cannot be written.
SettingsStore::Problem SettingsStore::failure(const QString& writeReason) const {
    if (QFileInfo::exists(path_)) {
        QFile file;
        if (const text::FileProblem unreadable = text::openForReading(path_, file)) {
            if (!unreadable.reason.isEmpty()) return {text::FileFailure::CannotRead, path_, unreadable.reason, {}, {}};
            return {text::FileFailure::CannotRead, path_, {}, unreadable, {}};
        }
    }
    const QString reason = writeReason.isEmpty() ? whyNotWritable(path_) : writeReason;
    return {text::FileFailure::CannotWrite, path_, reason, {}, {}};
}

QString SettingsStore::Problem::message() const {
    if (!*this) return {};
    const QString why = cause ? cause.message() : reason;
    if (!lockFile.isEmpty()) {
        return QStringLiteral("The settings file %1 cannot be written: its lock file %2 cannot be created.")
            .arg(path, lockFile);
    }
    if (failure == text::FileFailure::CannotRead) return QStringLiteral("The settings file %1 cannot be read: %2").arg(path, why);
    const QString message = QStringLiteral("The settings file %1 cannot be written").arg(path);
    return why.isEmpty() ? message : message + QStringLiteral(": ") + why;
}

// A QSettings object keeps its first error for good, so after a failed write every later one
// would be reported as failed too, even once the disk has room again: the next write after a
// failure starts on a fresh object.
void SettingsStore::renewAfterFailure() {
    if (problem_) settings_.reset();
}
