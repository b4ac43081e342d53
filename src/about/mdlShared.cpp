/*
 * Builds the same three-line credit as about::TranslatorCredit(), but takes the texts from the
 * main window's GetUiStr(); a change of layout has to be made in both.
 */
#include "about/mdlShared.h"

#include "mainwin/frmMain.h"

namespace mdlShared {

QString TranslatorCredit(frmMain& main) {
    const QString section = QStringLiteral("Info");
    return main.GetUiStr(QStringLiteral("Name"), section) + QStringLiteral("\r\n") +
           main.GetUiStr(QStringLiteral("Info"), section) + QStringLiteral("\r\n") +
           main.GetUiStr(QStringLiteral("Copyright"), section) + QStringLiteral(" (") +
           main.GetUiStr(QStringLiteral("Contact"), section) + QStringLiteral(")");
}

}  // namespace mdlShared
