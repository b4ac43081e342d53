#pragma once

#include <QLocale>
#include <QString>

#include <cmath>
#include <optional>

namespace text {

// A number as the user writes it (the locale's decimal separator), or in plain C notation, with
// spaces around it allowed. Nothing for any other text, and for infinities and NaN.
inline std::optional<double> userNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok) value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace text
