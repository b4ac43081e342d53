#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Opening files for reading and replacing them atomically, with the system's reason for every
// failure.
namespace text {

// Why a file could not be read or written.
enum class FileFailure {
    None,
    NotFound,     // nothing of that name
    IsFolder,     // a folder of that name
    NotRegular,   // something else that is no ordinary file: a pipe, a device, a socket
    CannotOpen,   // the system refused to open it (see the reason)
    CannotRead,
    CannotWrite,
};

struct FileProblem {
    FileFailure failure = FileFailure::None;
    QString path;
    QString reason;  // the system's words ("No space left on device"), when it gave any

    explicit operator bool() const { return failure != FileFailure::None; }
    // The problem told in English: "File not found: PATH", "Cannot write PATH: REASON", ...
    QString message() const;
};

// The system's words for an errno value ("Permission denied").
QString systemReason(int errorNumber);

// Opens an ordinary file for reading. Anything else of that name (a folder, a pipe, a device)
// is refused at once, without opening it for reading, so that no read can wait for a writer
// that never comes.
FileProblem openForReading(const QString& path, QFile& file);

// Replaces the file at `path` (the file a symbolic link names, for a link) by `bytes`, or
// creates it: the bytes go to a temporary file beside it, are flushed to the disk, and the
// temporary file is renamed over the target; then the folder is flushed too, so that after a
// crash or a power cut the file is either the old one or the new one, whole. On failure the old
// file is left as it was. Temporary files that an earlier write of the same file left behind
// when it was killed are removed first (those of a write still running are left alone). A
// folder, pipe or device of that name is refused.
FileProblem writeAtomically(const QString& path, const QByteArray& bytes);

// A file written in steps (a sound file) that takes its name only when it is whole: open()
// refuses what writeAtomically refuses, removes what killed writes of that file left, and
// creates a locked temporary file beside the target, named as writeAtomically names its own;
// commit() flushes it to the disk and renames it over the target; cancel(), or the destructor
// before commit(), removes it. The old file stays as it was until commit() succeeds.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FileProblem open(const QString& path);
    // The temporary file's descriptor, -1 when none is open.
    int handle() const { return fd_; }
    FileProblem commit();
    void cancel();

private:
    QString path_;       // as given
    QString target_;     // what a link names
    QString temporary_;
    int fd_ = -1;
};

// Removes, from `folder`, every temporary file of these atomic writes (of any file name) that
// no running write holds: what writes killed half-way left behind. Returns how many it removed.
int removeAbandonedTemporaries(const QString& folder);

// Where what the program writes to standard output begins in its file (the file's end when it
// is opened for appending), or -1 when standard output is no ordinary file.
qint64 standardOutputFileStart();
// Cuts standard output's file back to `start` (from standardOutputFileStart()), so that a
// write that failed half-way leaves nothing of itself there.
void cutStandardOutputBackTo(qint64 start);

// Flushes the folder entry of `path` to the disk (after the file was created or renamed).
void syncFolderOf(const QString& path);

// The prefix of the temporary files that writeAtomically uses for the file named `fileName`
// ("." + the name + ".tappograph-save-"), each followed by six letters or digits.
QString temporaryPrefixFor(const QString& fileName);

}  // namespace text
