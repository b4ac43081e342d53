#pragma once

#include "dictionaries/DicList.h"

#include <QString>

class DictionarySelector;
namespace ui {
class WindowHost;
}

// The dictionary the panes convert with: the stored list in the strip's selector, and the
// user's choice, kept for the next start and selected again while the list holds its file.
class DictionaryChoice {
public:
    DictionaryChoice(ui::WindowHost& host, DictionarySelector& selector);

    QString chosenFile() const;
    QString chosenName() const;
    int count() const;
    QString file(int dn) const { return tables_.filePath(dn); }

    // The selector filled anew from the stored list; the entry chosen before stays chosen
    // where the list still holds it.
    diclist::SelectorFill refill();
    // The user's choice stored for the next start (a failure is told).
    void keepChoice();
    void selectStored();
    // Selects the entry of `file` and `name` (see DicTables::Find); false when there is none.
    bool select(const QString& file, const QString& name = {});
    // A first start: the default list is stored when the settings hold no list at all.
    diclist::Outcome storeDefaultListWhenNone();

private:
    ui::WindowHost& host_;
    DictionarySelector& selector_;
    diclist::DicTables tables_;
};
