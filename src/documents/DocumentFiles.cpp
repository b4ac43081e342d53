#include "documents/DocumentFiles.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace documents {
bool isFile(const QString& filename) {
    if (filename.isEmpty()) return false;
    // QFileInfo looks the name up as it is: no pattern search.
    const QFileInfo info(filename);
    return info.isFile() && !info.isHidden();
}

bool matchesSomewhere(const QString& text, const QString& pattern) {
    const QRegularExpression expression(pattern);
    if (!expression.isValid()) return false;
    return expression.match(text).hasMatch();
}

}  // namespace documents
