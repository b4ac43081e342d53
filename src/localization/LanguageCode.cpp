#include "localization/LanguageCode.h"

namespace localization {

bool IsSafeLanguageCode(const QString& code) {
    return !code.contains(u'/') && !code.contains(u'\\') && !code.contains(QStringLiteral(".."));
}

}  // namespace localization
