#pragma once

#include <QString>

#include <memory>

class SplashScreen;
namespace localization {
class UiStrings;
}
namespace ui {
class WindowHost;
}

// The steps of start-up that stand apart from the window: the splash and the step it shows,
// the check for a usable language file, and the settings a switch writes.
class StartUp {
public:
    StartUp(ui::WindowHost& host, localization::UiStrings& strings);
    ~StartUp();

    SplashScreen* splash();  // loads (and so shows) the splash when it is not loaded
    SplashScreen* loadedSplash() const { return splash_.get(); }
    void closeSplash();
    // The splash's lines in the interface language, while it is loaded.
    void nameSplash();
    void step(const QString& text);
    // The step line of `key` in [StartupSteps]; `builtIn` when the language file lacks it.
    QString stepText(const char* key, const char* builtIn);
    // The first step line, "LoadModules" in [StartupSteps]: shown before the component that reads
    // the language files is made, so it is read from the interface language's file itself.
    QString loadingModulesText() const;

    // A stored code that is no installed language counts as none stored: the default
    // language's file must be there then. False when it is not (the message has been shown).
    bool checkLanguageFile();
    // Says once, at start-up, that the stored interface language is not installed.
    void tellUnusableLanguage();
    // Throws RaisedError 75 with the store's problem when the value cannot be written.
    void writeSetting(const QString& section, const QString& key, const QString& value);

private:
    ui::WindowHost& host_;
    localization::UiStrings& strings_;
    std::unique_ptr<SplashScreen> splash_;
};
