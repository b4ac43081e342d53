#pragma once

#include "engine/MorseForms.h"

#include <QString>

namespace ui {
class TextPane;
}

// What playing the Morse needs of the two panes: which pane shows what, the Morse of the active
// pane's text, and the mark of its selection once the sounding character's mark has gone.
class PlayedPanes {
public:
    virtual ~PlayedPanes() = default;

    virtual ui::TextPane* top() const = 0;
    virtual ui::TextPane* bottom() const = 0;
    virtual ui::TextPane* active() const = 0;
    virtual ui::TextPane* morsePane() const = 0;
    virtual engine::morse::Layout morseLayout() const = 0;
    // `text` converted by the pass that reads the active pane. Throws RaisedError.
    virtual QString convertedAsActive(const QString& text) = 0;
    virtual void showSelectionInPassivePane() = 0;
};
