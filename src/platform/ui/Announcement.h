#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Text the program writes by itself (the key's letters, a recording's Morse read into text) told
// to screen readers: in words as it is written, or in lines when it comes all at once.
namespace ui {

// The words of text still being written that a gap has ended, and where the open rest starts
// (the last word may yet change, as the key's letter does with each element).
struct CompletedWords {
    QStringList words;
    qsizetype end = 0;  // just past the last gap
};
CompletedWords completedWords(const QString& text);

// The lines of `text` that hold anything but blanks, without their outer blanks.
QStringList spokenLines(const QString& text);

// Tells screen readers that `text` appeared in `target` at `position`, as an insertion of text
// (Qt posts it only while an assistive technology listens), and tells it to Announcements.
void announce(QObject* target, int position, const QString& text);

// Every announcement of the program, as it is made: for whatever else shows them (and for the
// window tests, where no screen reader listens).
class Announcements : public QObject {
    Q_OBJECT
public:
    static Announcements& instance();

Q_SIGNALS:
    void told(QObject* target, const QString& text);
};

}  // namespace ui
