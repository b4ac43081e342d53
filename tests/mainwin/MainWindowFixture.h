#pragma once

#include "mainwin/frmMain.h"
#include "platform/ui/test/ScriptedServices.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <memory>

// A real main window on a temporary program folder: the English language file, a prosign
// dictionary, a one-pair dictionary "a" = ".-" listed as the only entry, the Ini library
// registered in the test's own configuration folder, and scripted message boxes and file dialogs.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a dictionary file into the program folder and returns its path.
    QString writeDictionary(const QString& name, const QByteArray& lines);
    // Stores the dictionary list: pairs of (file, display name).
    void storeList(const QList<std::pair<QString, QString>>& entries);
    // Builds the window and runs its start-up with `commandLine`; shows it when start-up says so.
    frmMain::StartOutcome start(const QString& commandLine = {});
    frmMain& win() { return *window; }
    QStringList messages() const { return scripted.messages->texts(); }

    testing_support::TempDir folder;
    ui::test::ScriptedServices scripted;
    std::unique_ptr<frmMain> window;
};

// Types `text` into `pane` with real key events, after giving it the focus.
void typeInto(QWidget* pane, const QString& text);
