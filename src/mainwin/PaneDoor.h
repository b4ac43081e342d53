#pragma once

#include "engine/MorseForms.h"
#include "engine/TextEdit.h"

namespace ui {
class TextPane;
}

// The one way into the two panes for whatever writes into them by itself (the manual key, a
// recording read, a paste): the edit goes into the pane, and the other pane follows by the
// live conversion, without a round trip through the pane's change signals.
class PaneDoor {
public:
    virtual ~PaneDoor() = default;

    // The pane that shows Morse (the lower one, or the upper one while the direction is
    // reversed) and the one that shows its text.
    virtual ui::TextPane* morsePane() const = 0;
    virtual ui::TextPane* textPane() const = 0;
    // The form of Morse the Morse pane writes.
    virtual engine::morse::Layout morseLayout() const = 0;
    // `edit` applied to `pane`, which becomes the active pane (the pass reads it), and the other
    // pane brought up to date.
    virtual void applyEdit(ui::TextPane* pane, const engine::TextEdit& edit) = 0;
    // While `on` (the key switched on), the pass that reads the Morse pane is kept ready while
    // the text pane is the active one, so that the first edit through the door into the Morse
    // pane need not wait for the whole text to be converted.
    virtual void expectKeyedMorse(bool on) = 0;
};
