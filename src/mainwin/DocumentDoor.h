#pragma once

#include "engine/MorseForms.h"

#include <QString>

// What a command that makes a new document of its own (File > Open Recording) asks of the file
// commands.
class DocumentDoor {
public:
    virtual ~DocumentDoor() = default;
    // Asks about unsaved changes: true when the user cancelled.
    virtual bool askToSave() = 0;
    virtual void showFileError(const QString& description) = 0;
    virtual engine::morse::Layout morseLayout() const = 0;
    // `morse` in the Morse pane of a new, untitled document.
    virtual void showMorseAsNewDocument(const QString& morse) = 0;
};
