#pragma once

#include <QString>

#include <memory>

class QSettings;

// The per-user settings store: string values addressed by section and key, filed under the
// program's title. Section and key names are case-blind ("FontN" and "fontn" are one value).
// On Linux kept in INI form under $XDG_CONFIG_HOME/Tappograph/Tappograph.conf (or ~/.config).
class SettingsStore {
public:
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
    QString error() const { return error_; }

private:
    QString storedAddress(const QString& section, const QString& key) const;
    bool flush();
    void renewAfterFailure();

    std::unique_ptr<QSettings> settings_;
    QString error_;
};
