#pragma once

#include <QString>

// The keyer's keys in the settings store, beside the speed ("options" / "WPM"), with the values
// written and the defaults their readers use. Names are case-blind in the store.
namespace keyer::settingskeys {

inline const QString Section = QStringLiteral("options");

// What keys: "straight" (one key held for each mark) or "paddles" (iambic paddles).
inline const QString KeyInput = QStringLiteral("KeyInput");
inline const QString StraightKey = QStringLiteral("straight");
inline const QString Paddles = QStringLiteral("paddles");
inline const QString DefaultKeyInput = StraightKey;

// How the paddles key: iambic "A" or "B", "Ultimatic", "SingleLever" or "Bug".
inline const QString IambicMode = QStringLiteral("IambicMode");
inline const QString ModeA = QStringLiteral("A");
inline const QString ModeB = QStringLiteral("B");
inline const QString ModeUltimatic = QStringLiteral("Ultimatic");
inline const QString ModeSingleLever = QStringLiteral("SingleLever");
inline const QString ModeBug = QStringLiteral("Bug");
inline const QString DefaultIambicMode = ModeA;
// The paddles' memories and typeahead, "1" on (the default) or "0" off; the paddles swapped,
// "1" or "0" (the default); the weight in percent, a whole number from 25 to 75 (50 the default).
inline const QString DotMemory = QStringLiteral("DotMemory");
inline const QString DashMemory = QStringLiteral("DashMemory");
inline const QString Typeahead = QStringLiteral("Typeahead");
inline const QString SwapPaddles = QStringLiteral("SwapPaddles");
inline const QString KeyerWeight = QStringLiteral("KeyerWeight");
inline const QString DefaultKeyerWeight = QStringLiteral("50");

// Whether the straight key follows the operator's speed: "1" on, "0" off.
inline const QString FollowSpeed = QStringLiteral("FollowSpeed");
inline const QString On = QStringLiteral("1");
inline const QString Off = QStringLiteral("0");
inline const QString DefaultFollowSpeed = On;
// A keyboard key of the user's choice that keys the straight key too (besides Space and the Ctrl
// keys), by its name as Qt's key sequences write it ("F12", "Alt"); empty for none.
inline const QString StraightKeyKey = QStringLiteral("StraightKeyKey");
inline const QString DefaultStraightKeyKey;

}  // namespace keyer::settingskeys
