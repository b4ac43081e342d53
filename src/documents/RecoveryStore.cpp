#include "documents/RecoveryStore.h"

#include "platform/text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace documents {
namespace {

const QByteArray kHeader = QByteArrayLiteral("TAPPOGRAPH RECOVERY 1\n");
constexpr char kCopySuffix[] = ".recovery";
constexpr char kLockSuffix[] = ".lock";

constexpr std::array<std::pair<text::Encoding, const char*>, 5> kEncodings = {{
    {text::Encoding::Utf8, "utf-8"},
    {text::Encoding::Utf8WithBom, "utf-8-bom"},
    {text::Encoding::Windows1251, "windows-1251"},
    {text::Encoding::Utf16Le, "utf-16le"},
    {text::Encoding::Utf16Be, "utf-16be"},
}};
constexpr std::array<std::pair<LineEnd, const char*>, 3> kLineEnds = {{
    {LineEnd::Lf, "lf"},
    {LineEnd::CrLf, "crlf"},
    {LineEnd::Cr, "cr"},
}};

// A value missing from its table gives an empty name, which valueNamed() does not find, so the
// copy would be refused on reading: a new encoding or line end needs a row in its table.
template <typename T, std::size_t N>
QByteArray nameOf(const std::array<std::pair<T, const char*>, N>& names, T value) {
    for (const auto& [v, name] : names) {
        if (v == value) return name;
    }
    return {};
}

template <typename T, std::size_t N>
std::optional<T> valueNamed(const std::array<std::pair<T, const char*>, N>& names, const QByteArray& name) {
    for (const auto& [v, n] : names) {
        if (name == n) return v;
    }
    return std::nullopt;
}

// The length lets a value hold any bytes, line ends included: the name "top" with the value "a\nb"
// is written as "top 3\na\nb\n".
void addField(QByteArray& out, const QByteArray& name, const QByteArray& value) {
    out += name + ' ' + QByteArray::number(value.size()) + '\n' + value + '\n';
}

void addText(QByteArray& out, const QByteArray& name, const QString& text) {
    // toUtf8() would put a replacement character in place of a lone surrogate, so such a text is
    // stored as its raw code units instead.
    if (text.isValidUtf16()) {
        addField(out, name, text.toUtf8());
    } else {
        addField(out, name + "-utf16",
                 QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t))));
    }
}

// The fields of the written form, in order; nothing when the framing is broken anywhere.
std::optional<QList<std::pair<QByteArray, QByteArray>>> fieldsOf(const QByteArray& bytes) {
    if (!bytes.startsWith(kHeader)) return std::nullopt;
    QList<std::pair<QByteArray, QByteArray>> fields;
    qsizetype at = kHeader.size();
    while (at < bytes.size()) {
        const qsizetype lineEnd = bytes.indexOf('\n', at);
        if (lineEnd < 0) return std::nullopt;
        const QByteArray line = bytes.sliced(at, lineEnd - at);
        const qsizetype space = line.indexOf(' ');
        // Refuses a line without a space (-1) as well as one with an empty name (0).
        if (space <= 0) return std::nullopt;
        const QByteArray length = line.sliced(space + 1);
        // Eighteen digits fit a 64-bit number, so the conversion below cannot overflow. Leading
        // zeros are refused, but "0" itself is the length of an empty value.
        if (length.isEmpty() || length.size() > 18 || (length.size() > 1 && length.front() == '0')) return std::nullopt;
        for (const char c : length) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        const qsizetype size = length.toLongLong();
        const qsizetype valueAt = lineEnd + 1;
        // Comparing with what is left, less one byte for the closing line end, avoids adding a
        // huge length to an offset, and it comes first so that the index stays in range. In "top
        // 3\na\nb\n" the value starts at 6, its line end is at 9 and the next field starts at 10.
        if (size > bytes.size() - valueAt - 1 || bytes[valueAt + size] != '\n') return std::nullopt;
        fields.append({line.first(space), bytes.sliced(valueAt, size)});
        at = valueAt + size + 1;
    }
    return fields;
}

std::optional<QString> textOf(const QByteArray& value, bool utf16) {
    if (!utf16) {
        if (!text::isValidUtf8(value)) return std::nullopt;
        // As written: a U+FEFF at the start is part of the text.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return QString(decoder.decode(value));
    }
    if (value.size() % 2 != 0) return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(value.constData()), value.size() / 2);
}

QString randomId() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    // The bound of 36 leaves out the array's terminating null.
    for (int i = 0; i < 16; ++i) id += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(36)]);
    return id;
}

// A lock that is never taken as stale for its age, only when its holder is gone.
std::unique_ptr<QLockFile> lockFile(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    return lock;
}

QByteArray contents(const QString& path) {
    QFile file;
    // A file that does not open gives empty bytes, which fieldsOf() refuses for want of the
    // header.
    if (text::openForReading(path, file)) return {};
    return file.readAll();
}

}  // namespace

QByteArray recoveryBytes(const RecoveryCopy& copy) {
    QByteArray out = kHeader;
    addText(out, "document", copy.documentPath);
    addField(out, "encoding", nameOf(kEncodings, copy.encoding));
    addField(out, "line-end", nameOf(kLineEnds, copy.lineEnd));
    addField(out, "typed-in", copy.typedInBottomPane ? "bottom" : "top");
    addText(out, "top", copy.topText);
    addText(out, "bottom", copy.bottomText);
    addText(out, "dictionary-file", copy.dictionaryFile);
    addText(out, "dictionary-name", copy.dictionaryName);
    addField(out, "direction", copy.reversed ? "reversed" : "normal");
    return out;
}

std::optional<RecoveryCopy> readRecoveryBytes(const QByteArray& bytes) {
    const auto fields = fieldsOf(bytes);
    if (!fields) return std::nullopt;
    std::optional<QString> document, top, bottom, dictionaryFile, dictionaryName;
    std::optional<text::Encoding> encoding;
    std::optional<LineEnd> lineEnd;
    std::optional<bool> typedInBottom, reversed;
    const auto setText = [](std::optional<QString>& target, const QByteArray& value, bool utf16) {
        if (target) return false;  // a field given twice
        target = textOf(value, utf16);
        return target.has_value();
    };
    for (const auto& [name, value] : *fields) {
        const bool utf16 = name.endsWith("-utf16");
        const QByteArray base = utf16 ? name.chopped(6) : name;
        bool ok = true;
        if (base == "document") {
            ok = setText(document, value, utf16);
        } else if (base == "top") {
            ok = setText(top, value, utf16);
        } else if (base == "bottom") {
            ok = setText(bottom, value, utf16);
        } else if (base == "dictionary-file") {
            ok = setText(dictionaryFile, value, utf16);
        } else if (base == "dictionary-name") {
            ok = setText(dictionaryName, value, utf16);
        } else if (utf16) {
            continue;  // a text field of a later version
        } else if (name == "encoding") {
            ok = !encoding;
            encoding = valueNamed(kEncodings, value);
            ok = ok && encoding;
        } else if (name == "line-end") {
            ok = !lineEnd;
            lineEnd = valueNamed(kLineEnds, value);
            ok = ok && lineEnd;
        } else if (name == "typed-in") {
            ok = !typedInBottom && (value == "top" || value == "bottom");
            typedInBottom = value == "bottom";
        } else if (name == "direction") {
            ok = !reversed && (value == "normal" || value == "reversed");
            reversed = value == "reversed";
        }
        if (!ok) return std::nullopt;
    }
    if (!document || !top || !bottom || !encoding || !lineEnd || !typedInBottom) return std::nullopt;
    if (dictionaryFile.has_value() != dictionaryName.has_value()) return std::nullopt;
    return RecoveryCopy{*document,
                        *encoding,
                        *lineEnd,
                        *typedInBottom,
                        *top,
                        *bottom,
                        dictionaryFile.value_or(QString()),
                        dictionaryName.value_or(QString()),
                        reversed.value_or(false)};
}

// Writes the copies of one instance, one after the other, the newest only.
class RecoveryStore::Writer {
public:
    explicit Writer(QString file) : file_(std::move(file)), thread_([this] { run(); }) {}
    // A copy still waiting is written first.
    ~Writer() {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex, so that the thread cannot miss it between testing its condition
            // and going to sleep.
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void post(RecoveryCopy copy) {
        {
            const std::lock_guard lock(mutex_);
            // Replaces a copy the thread has not taken yet; one already being written is finished
            // first.
            pending_ = std::move(copy);
        }
        wake_.notify_one();
    }
    // Forgets a copy that waits and waits for the one being written.
    void cancel() {
        // Once this returns the thread is idle with nothing pending, so the caller may write or
        // remove the file itself until the next post().
        std::unique_lock lock(mutex_);
        pending_.reset();
        idle_.wait(lock, [this] { return !busy_; });
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stop_; });
            if (!pending_) return;
            const RecoveryCopy copy = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            // A copy that does not fit in memory is not written; the one before stays.
            try {
                text::writeAtomically(file_, recoveryBytes(copy));
            } catch (const std::bad_alloc&) {
            }
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    const QString file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<RecoveryCopy> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: it starts when the rest is ready
};

RecoveryStore::RecoveryStore(QString folder) : folder_(std::move(folder)), id_(randomId()) {}

// Members go in reverse order, so the writer finishes its last copy before the own lock is
// released. Without a drop() beforehand the copy's file stays and can be claimed later; so does a
// claimed copy that was not discarded.
RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::userFolder() {
    // The user's data folder of the program, as QStandardPaths::AppDataLocation gives it for
    // "Tappograph", whatever program (a test, say) asks.
    const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return data.filePath(QStringLiteral("Tappograph/recovery"));
}

QString RecoveryStore::fileOf(const QString& id, const char* suffix) const {
    return QDir(folder_).filePath(id + QLatin1String(suffix));
}

QString RecoveryStore::ownFile() const { return fileOf(id_, kCopySuffix); }

// The folder, and the lock that tells other instances this one runs.
bool RecoveryStore::prepareOwnCopy() {
    // A held lock means the folder was already prepared, so repeated calls cost nothing until
    // drop() releases it.
    if (ownLock_) return true;
    if (!QDir().mkpath(folder_)) return false;
    auto lock = lockFile(fileOf(id_, kLockSuffix));
    if (!lock->tryLock(0)) return false;
    ownLock_ = std::move(lock);
    return true;
}

// True means the copy is queued, not that it has reached the disk.
bool RecoveryStore::keep(RecoveryCopy copy) {
    if (!prepareOwnCopy()) return false;
    if (!writer_) writer_ = std::make_unique<Writer>(ownFile());
    writer_->post(std::move(copy));
    return true;
}

text::FileProblem RecoveryStore::keepNow(const RecoveryCopy& copy) {
    if (!prepareOwnCopy()) return {text::FileFailure::CannotWrite, ownFile(), {}};
    if (writer_) writer_->cancel();
    try {
        return text::writeAtomically(ownFile(), recoveryBytes(copy));
    } catch (const std::bad_alloc&) {
        return {text::FileFailure::CannotWrite, ownFile(), text::systemReason(ENOMEM)};
    }
}

void RecoveryStore::drop() {
    if (!ownLock_) return;
    if (writer_) writer_->cancel();
    // Removed before the lock is released; in the other order another instance could claim the
    // file in between. The writer stays for a later keep(), which takes the lock again.
    QFile::remove(ownFile());
    ownLock_.reset();  // unlocks and removes the lock file
}

std::optional<RecoveryCopy> RecoveryStore::claimLeftOver() {
    // Each call gives up the copy claimed before, removing its file, so a caller must be done with
    // that one first.
    discardClaimed();
    const QDir dir(folder_);
    // QDir::Time sorts the newest first, so the first copy that can be locked and read is the one
    // returned.
    const QStringList copies = dir.entryList({QStringLiteral("*") + QLatin1String(kCopySuffix)}, QDir::Files, QDir::Time);
    for (const QString& name : copies) {
        const QString id = name.chopped(qsizetype(sizeof(kCopySuffix) - 1));
        if (id == id_) continue;
        auto lock = lockFile(fileOf(id, kLockSuffix));
        if (!lock->tryLock(0)) continue;  // its instance still runs, or another one offers it
        const QString file = dir.filePath(name);
        // Read only once the lock is held, when no running instance can be writing the file.
        const std::optional<RecoveryCopy> copy = readRecoveryBytes(contents(file));
        if (!copy) {
            QFile::remove(file);
            continue;
        }
        // Keeping the lock in a member holds the claim after the return; for skipped files the
        // local lock is released at the end of each round.
        claimedLock_ = std::move(lock);
        claimedFile_ = file;
        return copy;
    }
    return std::nullopt;
}

void RecoveryStore::discardClaimed() {
    if (!claimedLock_) return;
    // The file goes while the lock is still held, as in drop(), so no other instance can offer it
    // meanwhile.
    QFile::remove(claimedFile_);
    claimedLock_.reset();
    claimedFile_.clear();
}

}  // namespace documents
