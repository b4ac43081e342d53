#pragma once

#include "practice/KochCourse.h"

#include <QString>
#include <QStringList>

// Words to copy: drawn from a shipped list of an alphabet's common words, commonest first.
namespace practice {

// The list's file in the program folder: one word a line, the commonest first; blank lines and
// lines starting with "#" are skipped.
QString wordListFileFor(Alphabet alphabet);

struct WordList {
    QStringList words;  // in upper case, each once, in the file's order
    QString error;      // why the file could not be read or held no word
    bool ok() const { return error.isEmpty(); }
};
WordList readWordList(const QString& path);

struct WordOptions {
    QStringList words;        // the list, commonest first
    int commonest = 0;        // draw from the first so many (0 or more than the list: all)
    int characterCount = 100; // the run stops at the first word that reaches it (blanks not counted)
    quint32 seed = 1;
};

// Words one blank apart, drawn evenly from the commonest ones, never the same word twice
// running (unless there is only one). The same options give the same text. Nothing when the
// list is empty.
QString randomWords(const WordOptions& options);

}  // namespace practice
