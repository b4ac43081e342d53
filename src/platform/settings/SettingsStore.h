#pragma once

#include "platform/text/FileAccess.h"

#include <QString>

#include <chrono>
#include <memory>

class QLockFile;
class QSettings;

// The per-user settings store: string values addressed by section and key, filed under the
// program's title. Section and key names are case-blind ("FontN" and "fontn" are one value).
// On Linux kept in INI form under $XDG_CONFIG_HOME/Tappograph/Tappograph.conf (or ~/.config).
// Something there that is no ordinary file (a folder, a pipe) is never opened: every value then
// reads as its default, and every write fails.
class SettingsStore {
public:
    // Why the settings file could not be written, in parts for a window to word: `failure` is
    // CannotRead (the file is there but cannot be read, so nothing is written to it) or
    // CannotWrite, with the settings file's path and the system's reason when it gave one;
    // `cause` is what has the name instead of a file (a folder, a pipe), when that is why;
    // `lockFile` is the lock file that could not be created, when that is why.
    struct Problem {
        text::FileFailure failure = text::FileFailure::None;
        QString path;
        QString reason;
        text::FileProblem cause;
        QString lockFile;

        explicit operator bool() const { return failure != text::FileFailure::None; }
        // The problem told in English ("The settings file PATH cannot be written: REASON").
        QString message() const;
    };

    explicit SettingsStore(const QString& application = QStringLiteral("Tappograph"));
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString read(const QString& section, const QString& key, const QString& defaultValue) const;
    // Writes and flushes the value to disk. Returns false, with `error()` set, when the store
    // could not be written.
    bool write(const QString& section, const QString& key, const QString& value);
    bool remove(const QString& section, const QString& key);

    QString fileName() const;
    QString error() const { return problem_.message(); }
    // The last write's failure; none after a write that went through.
    const Problem& problem() const { return problem_; }

    // How long a change under the lock waits for another instance of the program to finish.
    static constexpr std::chrono::milliseconds LockTimeout{5000};

    // Keeps the other instances of the program out while several values change together (the
    // dictionary list): a lock file beside the settings file, taken for the object's lifetime.
    // Writes that do not take it (a single setting) go on meanwhile. Not recursive: a second
    // Lock in the same process waits like another instance. As `read` re-reads the file, a
    // change made under the lock starts from what another instance left. A lock left behind by
    // an instance that was killed is taken over.
    class Lock {
    public:
        explicit Lock(const SettingsStore& store, std::chrono::milliseconds timeout = LockTimeout);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        bool isHeld() const { return held_; }
        // When it is not held: true when another instance held it for the whole timeout, false
        // when the lock file could not be created at all (a folder that cannot be written).
        bool heldElsewhere() const { return heldElsewhere_; }
        QString fileName() const;

    private:
        std::unique_ptr<QLockFile> file_;
        bool held_ = false;
        bool heldElsewhere_ = false;
    };

private:
    static QString storedAddress(const QSettings& settings, const QString& section, const QString& key);
    // The QSettings object on the file, made on first use; none while the file is unusable.
    QSettings* settings() const;
    bool flush();
    // `writeReason`: the system's reason the file could not be written, when known.
    Problem failure(const QString& writeReason = {}) const;
    void renewAfterFailure();

    QString path_;
    mutable std::unique_ptr<QSettings> settings_;
    Problem problem_;
};
