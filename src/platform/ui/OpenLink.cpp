#include "platform/ui/OpenLink.h"

#include "platform/ui/WindowHost.h"

namespace ui {

bool openLink(WindowHost& host, QWidget* parent, const QString& url) {
    if (host.services().shell->openUrl(url)) return true;
    const QString text = messageText(host, QStringLiteral("LinkFailed"), QStringLiteral("frmMain"),
                                     QStringLiteral("Не удалось открыть веб-браузер для этого адреса:$%1$$"
                                                    "Скопируйте адрес и откройте его в браузере сами."));
    host.services().messages->inform(parent ? parent : host.window(),
                                     QString(text).replace(u'$', u'\n').arg(url), MsgIcon::Warning);
    return false;
}

}  // namespace ui
