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

// The iambic mode of the paddles: "A" or "B".
inline const QString IambicMode = QStringLiteral("IambicMode");
inline const QString ModeA = QStringLiteral("A");
inline const QString ModeB = QStringLiteral("B");
inline const QString DefaultIambicMode = ModeA;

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
