#include "mainwin/DictionaryChoice.h"

#include "mainwin/DictionarySelector.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/Services.h"
#include "platform/ui/WindowHost.h"

DictionaryChoice::DictionaryChoice(ui::WindowHost& host, DictionarySelector& selector)
    : host_(host), selector_(selector) {}

QString DictionaryChoice::chosenFile() const {
    const int chosen = selector_.currentIndex() + 1;
    return chosen >= 1 ? tables_.filePath(chosen) : QString();
}

QString DictionaryChoice::chosenName() const {
    const int chosen = selector_.currentIndex() + 1;
    return chosen >= 1 ? tables_.displayName(chosen) : QString();
}

int DictionaryChoice::count() const { return selector_.count(); }

diclist::SelectorFill DictionaryChoice::refill() {
    const int chosen = selector_.currentIndex() + 1;
    selector_.clear();
    const diclist::SelectorFill fill = tables_.refill(host_.settings(), chosen);
    if (fill.listMissing) return fill;
    selector_.setNames(fill.items);
    selector_.setCurrentIndex(fill.selectedIndex);
    return fill;
}

void DictionaryChoice::keepChoice() {
    SettingsStore& settings = host_.settings();
    if (!settings.write(keys::section::Options, keys::ChosenDic, chosenFile())) {
        host_.services().messages->inform(host_.window(), ui::settingsProblemText(host_, settings.problem()),
                                          ui::MsgIcon::Critical);
    }
}

void DictionaryChoice::selectStored() {
    const QString stored = host_.settings().read(keys::section::Options, keys::ChosenDic, QString());
    if (!stored.isEmpty()) select(stored);
}

bool DictionaryChoice::select(const QString& file, const QString& name) {
    const int n = tables_.entryNumber(selector_.count(), file, name);
    if (n == 0) return false;
    selector_.setCurrentIndex(n - 1);
    return true;
}

diclist::Outcome DictionaryChoice::storeDefaultListWhenNone() {
    const QString notStored = QStringLiteral("<not stored>");
    SettingsStore& settings = host_.settings();
    for (const QString& key : {keys::DCount, keys::dicFileKey(1), keys::dicNameKey(1)}) {
        // Part of a list without its count is a broken list, which the user is told of.
        if (settings.read(keys::section::Dics, key, notStored) != notStored) return std::nullopt;
    }
    return diclist::writeFailSafeList(settings, host_.programFolder());
}
