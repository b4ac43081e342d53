#pragma once

#include <QObject>
#include <QString>

class HelpViewer;
class QLocalServer;

// One help viewer for a user: a viewer started while another one runs hands its archive and
// page over to that one, which shows them and comes to the front, and then ends. They meet at a
// local socket in the user's runtime folder ($XDG_RUNTIME_DIR).
namespace helpinstance {

QString serverName();

// True when a running viewer has taken the archive and the page.
bool handOver(const QString& archive, const QString& page);

}  // namespace helpinstance

// The running viewer's end: shows what a later viewer hands over.
class HelpServer : public QObject {
    Q_OBJECT
public:
    explicit HelpServer(HelpViewer& viewer);
    // False when the socket cannot be had (the viewer then works alone).
    bool listen();

private:
    void answer();

    HelpViewer& viewer_;
    QLocalServer* server_;
};
