#pragma once

#include "engine/MorseForms.h"

#include <functional>

class QPlainTextEdit;

// What the file commands need of the two panes: which shows what, and filling them with a
// document's text.
class DocumentPanes {
public:
    virtual ~DocumentPanes() = default;

    virtual QPlainTextEdit* top() const = 0;
    virtual QPlainTextEdit* bottom() const = 0;
    virtual QPlainTextEdit* active() const = 0;
    virtual QPlainTextEdit* morsePane() const = 0;
    virtual QPlainTextEdit* textPane() const = 0;
    virtual engine::morse::Layout morseLayout() const = 0;
    virtual void makeActive(QPlainTextEdit* pane) = 0;
    // `writing` fills the panes without the live conversion following it.
    virtual void fillQuietly(const std::function<void()>& writing) = 0;
    virtual void convertPanes() = 0;
};
