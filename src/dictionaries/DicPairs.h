#pragma once

#include "platform/text/TextCodec.h"
#include "platform/text/TextFile.h"

#include <QString>
#include <QStringList>

// The dictionary editor's view of a dictionary file: its lines as rows of two sides, exactly as
// stored (no upper-casing). Unlike the engine's loader it takes any number of lines: an odd
// count gives a last row with an empty right side.
namespace dicedit {

struct Pairs {
    QStringList left;   // row i: line 2i of the file
    QStringList right;  // row i: line 2i + 1, or "" after an odd last line
};

struct PairsRead {
    bool ok = false;
    // Why the file gave no pairs, when !ok. NotFound means nothing has that name, so the editor
    // may start a new file there; NotRegular (a pipe, a socket, a device) is never opened, as
    // reading could wait for ever.
    text::FileProblem problem;
    QString error;  // the same in English (problem.message())
    Pairs pairs;
    text::Encoding encoding = text::Encoding::Utf8;  // what the file was read in
    QString lineEnd = QStringLiteral("\r\n");       // the file's first line end: CR LF, LF or CR
    QString text;                                    // the file's whole text as read
};

Pairs pairsFromLines(const QStringList& lines);
// Lines end at LF, CR LF or CR, whichever the file was written with; the last line needs no
// line end.
QStringList dictionaryLines(const QString& text);
// The first line end of `text`, or CR LF (the line end of the shipped dictionaries) for a text
// of one line.
QString lineEndOf(const QString& text);
// The file of exactly this name, whatever its name looks like (one starting with a dot too).
PairsRead readPairs(const QString& path);

// Every left side and every right side, each followed by `lineEnd`: two lines a row, and
// nothing after the last right side, so the engine loads the result.
QString pairsText(const Pairs& pairs, const QString& lineEnd = QStringLiteral("\r\n"));

// Writes atomically in `encoding` when every character fits it, else in UTF-8.
text::WriteResult writePairs(const QString& path, const Pairs& pairs, text::Encoding encoding,
                             const QString& lineEnd = QStringLiteral("\r\n"));

}  // namespace dicedit
