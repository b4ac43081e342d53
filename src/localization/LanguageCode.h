#pragma once

#include <QString>

namespace localization {

// A language code names a file in the program folder and nothing else: a code with a path
// separator ("/" or "\") or ".." is no language, whatever lies at the path it would lead to.
bool IsSafeLanguageCode(const QString& code);

}  // namespace localization
