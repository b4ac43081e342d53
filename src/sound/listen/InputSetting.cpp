#include "platform/settings/SettingsStore.h"
#include "sound/SoundSettingsKeys.h"
#include "sound/listen/AudioInput.h"

namespace listen {

QByteArray storedInputDevice(const SettingsStore& store) {
    return store.read(keys::section::Sound, keys::SoundInputDevice, QString()).toUtf8();
}

bool storeInputDevice(SettingsStore& store, const QByteArray& id) {
    return store.write(keys::section::Sound, keys::SoundInputDevice, QString::fromUtf8(id));
}

namespace {
const QString AllSignalsKey = QStringLiteral("AllSignals");
}

bool storedAllSignals(const SettingsStore& store) {
    return store.read(keys::section::Sound, AllSignalsKey, QStringLiteral("0")) == QStringLiteral("1");
}

bool storeAllSignals(SettingsStore& store, bool on) {
    return store.write(keys::section::Sound, AllSignalsKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace listen
