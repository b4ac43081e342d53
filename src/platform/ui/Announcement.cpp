#include "platform/ui/Announcement.h"

#include <QAccessible>
#include <QRegularExpression>

namespace ui {

CompletedWords completedWords(const QString& text) {
    CompletedWords completed;
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSpace()) continue;
        if (i > wordStart) completed.words << text.mid(wordStart, i - wordStart);
        wordStart = i + 1;
        completed.end = i + 1;
    }
    return completed;
}

QStringList spokenLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|[\r\n\u2029\u2028]")))) {
        if (const QString spoken = line.trimmed(); !spoken.isEmpty()) lines << spoken;
    }
    return lines;
}

void announce(QObject* target, int position, const QString& text) {
    if (!target || text.isEmpty()) return;
    QAccessibleTextInsertEvent event(target, position, text);
    QAccessible::updateAccessibility(&event);
    Q_EMIT Announcements::instance().told(target, text);
}

Announcements& Announcements::instance() {
    static Announcements announcements;
    return announcements;
}

}  // namespace ui
