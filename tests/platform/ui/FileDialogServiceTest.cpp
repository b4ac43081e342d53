/*
 * Checks two string conversions for file dialogs: pipe-separated pairs of description and patterns
 * become a Qt filter string, and a bare file name takes the first pattern's suffix from the chosen
 * filter.
 */
#include "platform/ui/FileDialogService.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(FileDialogFilter, ProgramFiltersBecomeQtFilters) {
    EXPECT_EQ(ui::toQtFilter("Morse text documents|*.txt;*.mrs|On/off notation|*.mrc|All files|*.*"),
              "Morse text documents (*.txt *.mrs);;On/off notation (*.mrc);;All files (*.*)");
    // A description with no pattern after it is dropped.
    EXPECT_EQ(ui::toQtFilter("Text|*.txt|Dangling"), "Text (*.txt)");
}

TEST(FileDialogFilter, ABareNameGetsTheSuffixOfTheChosenFilter) {
    struct Case {
        const char* name;
        const char* filter;
        const char* expected;
    };
    // The dot in "/docs.d" belongs to a folder, so that name still counts as bare.
    const Case cases[] = {
        {"/docs/notes", "On/off notation (*.mrc)", "/docs/notes.mrc"},
        {"/docs/notes", "Morse text documents (*.txt *.mrs)", "/docs/notes.txt"},
        {"/docs/notes.mrs", "On/off notation (*.mrc)", "/docs/notes.mrs"},
        {"/docs/notes", "All files (*.*)", "/docs/notes"},
        {"/docs/notes", "", "/docs/notes"},
        {"/docs.d/notes", "On/off notation (*.mrc)", "/docs.d/notes.mrc"},
        {"", "On/off notation (*.mrc)", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::withSuffixOfFilter(c.name, c.filter), c.expected) << c.name << " / " << c.filter;
    }
}
