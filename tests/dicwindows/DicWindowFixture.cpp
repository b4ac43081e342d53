/*
 * Starts the dictionary-window tests without stored settings and fails a test whose scripted
 * dialogs did not appear or had to be hidden by the watchdog. The helpers read the stored list
 * straight from the settings and click or collect list rows.
 */
#include "dicwindows/DicWindowFixture.h"

#include "platform/settings/SettingsStore.h"

#include <QFile>

void DicWindowTest::SetUp() {
    // Comes before the base set-up, so that whatever that stores is kept.
    QFile::remove(SettingsStore().fileName());
    MainWindowTest::SetUp();
}

void DicWindowTest::TearDown() {
    EXPECT_EQ(modal.unused(), 0) << "a scripted dialog never appeared";
    EXPECT_EQ(modal.hiddenByWatchdog(), 0) << "a dialog was left open";
    MainWindowTest::TearDown();
}

QString DicWindowTest::storedFile(int n) { return SettingsStore().read("Dics", QStringLiteral("D%1file").arg(n), "<none>"); }
QString DicWindowTest::storedName(int n) { return SettingsStore().read("Dics", QStringLiteral("D%1name").arg(n), "<none>"); }
QString DicWindowTest::storedCount() { return SettingsStore().read("Dics", "DCount", "<none>"); }

void clickRow(QListWidget* list, int row, Qt::MouseButton button) {
    QListWidgetItem* item = list->item(row);
    // Leaves this helper alone; the calling test runs on.
    ASSERT_NE(item, nullptr) << "no row " << row;
    QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(item).center());
}

QStringList rows(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
    return texts;
}
