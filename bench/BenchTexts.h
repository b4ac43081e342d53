#pragma once

#include <QString>

// Texts for the benchmarks, the same at every run.
namespace bench {

// English-like prose in lines of about 60 characters: words, commas, full stops, digits.
// Lower case unless `upper`.
QString latinText(qsizetype length, bool upper);

// The folder of the program the benchmarks were built with (its dictionaries, language files).
QString programFolder();

}  // namespace bench
