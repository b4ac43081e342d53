#pragma once

#include "engine/MorseForms.h"

#include <functional>

namespace ui {
class TextPane;
}

// What the file commands need of the two panes: which shows what, and filling them with a
// document's text.
class DocumentPanes {
public:
    virtual ~DocumentPanes() = default;

    virtual ui::TextPane* top() const = 0;
    virtual ui::TextPane* bottom() const = 0;
    virtual ui::TextPane* active() const = 0;
    virtual ui::TextPane* morsePane() const = 0;
    virtual ui::TextPane* textPane() const = 0;
    virtual engine::morse::Layout morseLayout() const = 0;
    virtual void makeActive(ui::TextPane* pane) = 0;
    // `writing` fills the panes without the live conversion following it.
    virtual void fillQuietly(const std::function<void()>& writing) = 0;
    virtual void convertPanes() = 0;
};
