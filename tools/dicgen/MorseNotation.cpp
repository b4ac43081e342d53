/*
 * Builds the keyed and the written form of a code, without checking its characters.
 */
#include "dicgen/MorseNotation.h"

#include <QStringList>

namespace dicgen::notation {

QString spaced(const QString& code) {
    QStringList elements;
    for (QChar element : code) elements.append(QString(element));
    // join puts gaps only between elements, so a one-element code gets none.
    return elements.join(kElementGap);
}

QString sent(const QString& code) { return spaced(code) + kCharacterGap; }

QString writtenForm(const QString& code) {
    QString glyphs = code;
    glyphs.replace(u'.', kDotGlyph).replace(u'-', kDashGlyph);
    return u'<' + glyphs + u'>';
}

}  // namespace dicgen::notation
