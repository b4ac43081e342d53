#pragma once

#include "documents/Document.h"
#include "platform/text/FileAccess.h"
#include "platform/text/TextCodec.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

namespace documents {

// What the main window keeps while it has unsaved changes, so that a crash or a kill loses
// nothing: both panes as they were, the pane the user typed in, the document's file (none
// for an untitled one) with the form it is kept in, and what the panes were converted with.
struct RecoveryCopy {
    QString documentPath;
    text::Encoding encoding = text::Encoding::Utf8;
    LineEnd lineEnd = LineEnd::Lf;
    bool typedInBottomPane = false;
    QString topText;
    QString bottomText;
    // The entry of the dictionary list that was chosen; empty in a copy written before copies
    // kept it.
    QString dictionaryFile;
    QString dictionaryName;
    bool reversed = false;  // the direction switch was on: the upper pane held the Morse

    friend bool operator==(const RecoveryCopy&, const RecoveryCopy&) = default;
};

// The written form of a copy: the line "TAPPOGRAPH RECOVERY 1", then fields, each a line with
// its name and its length in bytes, then that many bytes and a line end. Texts are UTF-8 (a
// text that UTF-8 cannot hold, with a lone surrogate, goes in UTF-16LE under the field's name
// with "-utf16"); fields of other names are passed over. The dictionary and the direction may
// be missing (copies of earlier versions): no dictionary, and the direction switch off.
QByteArray recoveryBytes(const RecoveryCopy& copy);
// The copy those bytes hold; nothing for bytes that are not exactly such a form.
std::optional<RecoveryCopy> readRecoveryBytes(const QByteArray& bytes);

// The recovery copies of the program's instances, in one folder: each instance keeps its own
// copy while it has unsaved changes and holds a lock on it while it runs. A copy whose
// instance ended without removing it (a crash, a kill) is left over, for the next start to
// offer. Copies are written atomically, by a thread of their own, so that a long document does
// not hold up the window while its copy is written.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder = userFolder());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // "recovery" in the program's folder of the user's data ($XDG_DATA_HOME/Tappograph, or
    // ~/.local/share/Tappograph).
    static QString userFolder();
    QString folder() const { return folder_; }

    // Has this instance's copy written in place of the one before, soon (a copy still waiting
    // when another comes is never written). False when the copy's place cannot be prepared.
    bool keep(RecoveryCopy copy);
    // The same, written before it returns.
    text::FileProblem keepNow(const RecoveryCopy& copy);
    // Removes this instance's copy, when it has one (a copy being written is waited for).
    void drop();
    // The file of this instance's copy (there only after keep()).
    QString ownFile() const;

    // The newest copy that an instance which is gone left behind, now held by this one, so
    // that no other instance offers it too. A left-over file that holds no copy is removed.
    std::optional<RecoveryCopy> claimLeftOver();
    // The claimed copy is removed (restored, or declined by the user).
    void discardClaimed();

private:
    class Writer;

    QString fileOf(const QString& id, const char* suffix) const;
    bool prepareOwnCopy();

    QString folder_;
    QString id_;
    std::unique_ptr<QLockFile> ownLock_;
    std::unique_ptr<Writer> writer_;
    std::unique_ptr<QLockFile> claimedLock_;
    QString claimedFile_;
};

}  // namespace documents
