#pragma once

#include <QWidget>

class QPlainTextEdit;

// The list of all matches of a regular-expression search: one read-only list filling a
// resizable tool window. The find dialog fills it and shows it.
class MatchList : public QWidget {
    Q_OBJECT
public:
    MatchList();

    QPlainTextEdit* txtFound = nullptr;

    // Brings the window up: centred on the screen at its first showing, afterwards where the
    // user left it.
    void showList();

private:
    bool placed_ = false;
};
