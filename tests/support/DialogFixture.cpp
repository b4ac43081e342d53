/*
 * Prepares an empty settings store before the main window fixture fills it, and checks after each
 * test that the scripted dialogs all appeared and closed by themselves. The helpers read stored
 * dictionary entries and work list widgets as a user would.
 */
#include "support/DialogFixture.h"

#include "platform/settings/SettingsStore.h"

#include <QFile>

void DialogTest::SetUp() {
    // Has to come before the base set-up, which writes its dictionary list to the store.
    QFile::remove(SettingsStore().fileName());
    MainWindowTest::SetUp();
}

void DialogTest::TearDown() {
    EXPECT_EQ(modal.unused(), 0) << "a scripted dialog never appeared";
    EXPECT_EQ(modal.hiddenByWatchdog(), 0) << "a dialog was left open";
    MainWindowTest::TearDown();
}

QString DialogTest::storedFile(int n) { return SettingsStore().read("Dics", QStringLiteral("D%1file").arg(n), "<none>"); }
QString DialogTest::storedName(int n) { return SettingsStore().read("Dics", QStringLiteral("D%1name").arg(n), "<none>"); }
QString DialogTest::storedCount() { return SettingsStore().read("Dics", "DCount", "<none>"); }

void clickRow(QListWidget* list, int row, Qt::MouseButton button) {
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr) << "no row " << row;
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list.
    QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(item).center());
}

QStringList rows(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
    return texts;
}
