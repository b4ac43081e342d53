#include "documents/DocumentFiles.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace documents {
bool IsFile(const QString& filename) {
    if (filename.isEmpty()) return false;
    // QFileInfo looks the name up as it is: no pattern search.
    const QFileInfo info(filename);
    return info.isFile() && !info.isHidden();
}

bool REtest(const QString& ToTest, const QString& Mask) {
    const QRegularExpression expression(Mask);
    if (!expression.isValid()) return false;
    return expression.match(ToTest).hasMatch();
}

}  // namespace documents
