/*
 * Lets one help viewer serve later starts through a local socket. The later process sends two
 * lines, archive and page, and waits for a one-line reply; the running one shows them through its
 * HelpViewer and answers taken or refused. Anything but taken makes handOver() return false, and
 * the caller then opens the archive itself.
 */
#include "HelpInstance.h"

#include "HelpViewer.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace helpinstance {

namespace {

constexpr int WaitMs = 3000;
const QByteArray Taken = "taken\n";
const QByteArray Refused = "refused\n";

}  // namespace

QString serverName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tappograph-help"));
}

bool handOver(const QString& archive, const QString& page) {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(WaitMs)) return false;
    socket.write(archive.toUtf8() + '\n' + page.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(WaitMs)) return false;
    QByteArray reply;
    while (!reply.endsWith('\n') && socket.waitForReadyRead(WaitMs)) reply += socket.readAll();
    return reply == Taken;
}

}  // namespace helpinstance

HelpServer::HelpServer(HelpViewer& viewer) : QObject(&viewer), viewer_(viewer), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &HelpServer::answer);
}

bool HelpServer::listen() {
    const QString name = helpinstance::serverName();
    // Listening comes first, since removing the name at once would cut off a viewer that is in
    // use.
    if (server_->listen(name)) return true;
    // A socket left behind by a viewer that did not end normally: nobody answers there.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void HelpServer::answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto handle = [this, socket] {
            // The request may arrive in parts: peek() leaves them in the socket until both line
            // feeds are there. The mark keeps a later readyRead from answering twice.
            if (socket->property("answered").toBool() || socket->peek(64 * 1024).count('\n') < 2) return;
            socket->setProperty("answered", true);
            // An empty page still has its own line: "a.7z\n\n" splits into a.7z and two empty
            // parts.
            const QList<QByteArray> lines = socket->readAll().split('\n');
            const bool shown = viewer_.showArchive(QString::fromUtf8(lines.value(0)), QString::fromUtf8(lines.value(1)));
            socket->write(shown ? helpinstance::Taken : helpinstance::Refused);
            socket->flush();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle();  // what came with the connection
    }
}
