#pragma once

#include "platform/settings/SettingsStore.h"
#include "platform/ui/Services.h"

#include <QString>

#include <functional>
#include <optional>

class QFont;
class QObject;
namespace ui {
class TextPane;
}
class QWidget;

namespace ui {

// What the program's dialogs need of the main window, and all they may reach of it. The main
// window implements it; a dialog gets it at construction.
class WindowHost {
public:
    // The main window itself, as the parent of dialogs and message boxes.
    virtual QWidget* window() = 0;
    // The folder of the program: dictionaries, language files, pictures and help.
    virtual QString programFolder() const = 0;
    virtual SettingsStore& settings() = 0;
    virtual Services& services() = 0;

    // The text of `key` in section `section` of the current language file: "" when the file,
    // the section or the key has none, nothing when the texts cannot be read at all (the Ini
    // component cannot be made). A caption whose text cannot be read keeps what it shows.
    virtual std::optional<QString> uiText(const QString& key, const QString& section) = 0;

    // The pane the user works in (the one that last had the focus) and the file name of the
    // document ("" for an untitled one).
    virtual ui::TextPane* activePane() = 0;
    virtual QString documentName() const = 0;

    // The font both panes show.
    virtual QFont paneFont() const = 0;
    virtual void setPaneFont(const QFont& font) = 0;

    // The interface language was changed: every window shows its texts again.
    virtual void languageChanged() = 0;
    // The stored dictionary list was changed: the selector is filled again. False when no list
    // is stored any more (the user has been told and the main window closes).
    virtual bool dictionaryListChanged() = 0;

    // Opens the help at `page` ("find.html", "dictionaries.html#editor"), or brings the open
    // help viewer to the front at that page; what is missing is told over `from`.
    virtual void showHelp(QWidget* from, const QString& page) = 0;

    // Runs `action` once the main window has closed and the program ends, while `context`
    // lives.
    virtual void whenClosed(QObject* context, std::function<void()> action) = 0;

protected:
    ~WindowHost() = default;
};

// The text, or "" when the texts cannot be read: for messages, which are shown either way.
inline QString textOrEmpty(WindowHost& host, const QString& key, const QString& section) {
    return host.uiText(key, section).value_or(QString());
}

// A message's text, or the program's own words when the language file has none for it (a file
// made for an earlier version).
inline QString messageText(WindowHost& host, const QString& key, const QString& section, const QString& builtIn) {
    const QString text = textOrEmpty(host, key, section);
    return text.isEmpty() ? builtIn : text;
}

}  // namespace ui
