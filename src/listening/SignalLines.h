#pragma once

#include "sound/listen/AllSignals.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTime>

#include <functional>
#include <map>
#include <vector>

class QDockWidget;
class QLabel;
class QTreeWidget;
class QWidget;
namespace ui {
class TextPane;
}

// The callsigns read while listening to all signals: a list beside the panes (time in UTC,
// pitch, callsign), newest last, each told to screen readers as it comes. Kept from one
// listening to the next until the program ends; shown while All Signals is on.
class SpotList : public QObject {
    Q_OBJECT
public:
    // The list's panel (a dock of the main window), made on `window`.
    SpotList(QWidget* window, std::function<QString(const char* key, const QString& builtIn)> text);

    QDockWidget* dock() const { return dock_; }
    QTreeWidget* list() const { return list_; }
    // The headings in the language now.
    void showTexts();
    void add(const QTime& utc, double hz, const QString& call);
    int count() const;

private:
    std::function<QString(const char*, const QString&)> text_;
    QDockWidget* dock_;
    QLabel* caption_;
    QTreeWidget* list_;
};

// All signals written into the Morse pane: each signal's line is a line of the pane, begun with
// its pitch ("700 Hz:"), and its Morse goes on at the end of that line while other lines grow
// below it; the text pane follows by the window's pass. A line the user has taken out of the pane
// goes on in a new line at its end. The callsigns in the text pane's line beside a signal's line
// are listed as they are read (each once a line).
class SignalLines {
public:
    SignalLines(ui::TextPane* morsePane, std::function<ui::TextPane*()> textPane, QString pitchLabel, SpotList& spots);

    // `write` makes each change to the pane (so that the listening knows the change is its own).
    void take(const std::vector<listen::SignalNews>& news, const std::function<void(const std::function<void()>&)>& write);

private:
    struct Line {
        QTextBlock block;
        QStringList told;
    };

    void startLine(Line& line, double hz);
    void append(Line& line, const QString& morse);
    void pickCallsigns(Line& line, double hz);

    QPointer<ui::TextPane> pane_;
    std::function<ui::TextPane*()> textPane_;
    QString pitchLabel_;  // "$ Hz:"
    SpotList& spots_;
    std::map<int, Line> lines_;
};
