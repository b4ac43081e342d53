#include "platform/settings/SettingsStore.h"

#include <QSettings>

namespace {

QString address(const QString& section, const QString& key) {
    return section.toLower() + u'/' + key.toLower();
}

}  // namespace

SettingsStore::SettingsStore(const QString& application)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, application,
                                            application)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString& section, const QString& key, const QString& defaultValue) const {
    settings_->sync();  // pick up what another instance of the program wrote meanwhile
    const QVariant value = settings_->value(address(section, key));
    return value.isValid() ? value.toString() : defaultValue;
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    settings_->setValue(address(section, key), value);
    return flush();
}

bool SettingsStore::remove(const QString& section, const QString& key) {
    settings_->remove(address(section, key));
    return flush();
}

QString SettingsStore::fileName() const { return settings_->fileName(); }

bool SettingsStore::flush() {
    settings_->sync();
    switch (settings_->status()) {
    case QSettings::NoError:
        error_.clear();
        return true;
    case QSettings::AccessError:
        error_ = QStringLiteral("The settings file %1 cannot be written").arg(settings_->fileName());
        return false;
    case QSettings::FormatError:
        error_ = QStringLiteral("The settings file %1 is damaged").arg(settings_->fileName());
        return false;
    }
    return false;
}
