#pragma once

#include "support/ModalScript.h"
#include "support/MainWindowFixture.h"

#include <QListWidget>
#include <QTest>

// The real main window on its temporary program folder (see MainWindowTest), started from an
// empty settings store, with a script for the modal dialogs it opens.
class DialogTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stored entry n: file and name, or "<none>" for a key that is not there.
    static QString storedFile(int n);
    static QString storedName(int n);
    static QString storedCount();

    ModalScript modal;
};

// The child of `parent` with this object name; fails the test when there is none.
template <class T>
T* child(QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

// A click with the left button on row `row` of `list`, as a user makes it.
void clickRow(QListWidget* list, int row, Qt::MouseButton button = Qt::LeftButton);
QStringList rows(const QListWidget* list);
