#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace convert {

// "--name VALUE" or "--name=VALUE": the value, or nothing when arguments[i] is not that option.
// Steps `i` over a value given apart; `missing` tells a name given last without its value.
inline std::optional<QString> valueOf(const QString& name, const QStringList& arguments, qsizetype& i, bool& missing) {
    const QString& a = arguments[i];
    if (a == name) {
        if (i + 1 == arguments.size()) {
            missing = true;
            return QString();
        }
        return arguments[++i];
    }
    if (a.startsWith(name + u'=')) return a.mid(name.size() + 1);
    return std::nullopt;
}

}  // namespace convert
