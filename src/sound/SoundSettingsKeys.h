#pragma once

#include <QString>

// The settings store's section and keys of the sound, with the defaults their readers use
// (beside the program's other keys in platform/settings/SettingsKeys.h). Numbers are whole numbers in
// decimal; volumes are percentages.
namespace keys {

namespace section {
inline const QString Sound = QStringLiteral("Sound");
}  // namespace section

// Section "Sound"
inline const QString SoundPitch = QStringLiteral("Pitch");            // Hz, 300..1500
inline const QString DefaultSoundPitch = QStringLiteral("600");
// Character speed in words per minute, 5..99, the sound's own (not the manual key's).
inline const QString SoundWPM = QStringLiteral("WPM");
inline const QString DefaultSoundWPM = QStringLiteral("20");
inline const QString SoundFarnsworthWPM = QStringLiteral("FarnsworthWPM");  // 0: none, else 2..99
inline const QString DefaultSoundFarnsworthWPM = QStringLiteral("0");
inline const QString SoundExtraWordSpace = QStringLiteral("ExtraWordSpace");  // dots, 0..99
inline const QString DefaultSoundExtraWordSpace = QStringLiteral("0");
inline const QString SoundVolume = QStringLiteral("Volume");          // percent, 0..100
inline const QString DefaultSoundVolume = QStringLiteral("80");
inline const QString SoundRiseTime = QStringLiteral("RiseTime");      // ms, 1..20
inline const QString DefaultSoundRiseTime = QStringLiteral("5");
inline const QString Sidetone = QStringLiteral("Sidetone");           // 1 on, 0 off
inline const QString DefaultSidetone = QStringLiteral("1");
inline const QString SidetonePitch = QStringLiteral("SidetonePitch");  // Hz, 300..1500
inline const QString DefaultSidetonePitch = QStringLiteral("600");
inline const QString SidetoneVolume = QStringLiteral("SidetoneVolume");  // percent, 0..100
inline const QString DefaultSidetoneVolume = QStringLiteral("50");
// Silence sent to the output before the sound, so that headphones that wake on sound hear the
// first mark: ms, 0..1000.
inline const QString SoundLeadIn = QStringLiteral("LeadIn");
inline const QString DefaultSoundLeadIn = QStringLiteral("0");
// The audio input Sound > Listen reads, by the id the sound system gives it; empty: the
// system's default input.
inline const QString SoundInputDevice = QStringLiteral("InputDevice");

}  // namespace keys
