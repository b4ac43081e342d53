#pragma once

#include "keyer/IambicPaddles.h"
#include "keyer/MorseKeyer.h"

class SettingsStore;

namespace keyer {

// The keyer's stored choices (the speed itself stays with the speed box's "WPM").
struct KeyerSettings {
    KeyInput input = KeyInput::StraightKey;
    IambicMode iambicMode = IambicMode::A;
    bool followSpeed = true;
    QString straightKeyKey;  // the name of a key of the user's own that keys the straight key
    bool dotMemory = true;
    bool dashMemory = true;
    bool typeahead = true;
    bool paddlesSwapped = false;
    int weight = 50;  // percent, 25 to 75

    // What the store holds; a value missing or not one of those written gives the default.
    static KeyerSettings read(const SettingsStore& store);
    // Writes every choice. False, with the store's error() set, at the first that could not be
    // written.
    bool write(SettingsStore& store) const;
    // Gives a keyer these choices.
    void applyTo(MorseKeyer& keyer, KeyTime now) const;

    friend bool operator==(const KeyerSettings&, const KeyerSettings&) = default;
};

}  // namespace keyer
