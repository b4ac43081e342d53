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

}  // namespace listen
