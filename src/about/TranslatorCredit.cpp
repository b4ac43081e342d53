#include "about/TranslatorCredit.h"

#include "platform/ui/WindowHost.h"

namespace about {

QString translatorCredit(ui::WindowHost& host) {
    const QString section = QStringLiteral("Info");
    return ui::textOrEmpty(host, QStringLiteral("Name"), section) + QStringLiteral("\r\n") +
           ui::textOrEmpty(host, QStringLiteral("Info"), section) + QStringLiteral("\r\n") +
           ui::textOrEmpty(host, QStringLiteral("Copyright"), section) + QStringLiteral(" (") +
           ui::textOrEmpty(host, QStringLiteral("Contact"), section) + QStringLiteral(")");
}

}  // namespace about
