#pragma once

#include "find/MatchLines.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
namespace ui {
class TextPane;
}
namespace ui {
class WindowHost;
}

namespace find {
// Selects `length` characters from `position` in `pane` and scrolls them into view.
void selectInPane(ui::TextPane* pane, qsizetype position, qsizetype length);
}  // namespace find

// The list of all matches of a regular-expression search: one read-only list filling a
// resizable tool window. The find dialog fills it and shows it; a double-click on a match's
// line selects that match in the pane that was searched.
class MatchList : public QWidget {
    Q_OBJECT
public:
    explicit MatchList(ui::WindowHost& host);

    QPlainTextEdit* txtFound = nullptr;

    // The pane that was searched and the matches the lines after the title show.
    void setMatches(ui::TextPane* pane, const QList<find::Match>& matches);
    // Selects match `index` in the pane, or says that the pane's text has changed since.
    void selectMatch(int index);

    // Brings the window up: centred on the screen at its first showing, afterwards where the
    // user left it.
    void showList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::WindowHost& host_;
    QPointer<ui::TextPane> pane_;
    QList<find::Match> matches_;
    QList<int> firstLines_;
    bool placed_ = false;
};
