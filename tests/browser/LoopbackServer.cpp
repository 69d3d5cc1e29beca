#include "LoopbackServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

LoopbackServer::LoopbackServer(QHash<QString, QByteArray> pages, QHash<QString, int> delays)
    : pages_(std::move(pages)), delays_(std::move(delays)) {}

LoopbackServer::~LoopbackServer() {
    quit();
    wait(5000);
}

bool LoopbackServer::startListening() {
    start();
    ready_.acquire();
    return port_ != 0;
}

QString LoopbackServer::address(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

QStringList LoopbackServer::requestedPaths() const {
    QMutexLocker lock(&mutex_);
    return requested_;
}

void LoopbackServer::run() {
    QTcpServer server;
    if (server.listen(QHostAddress::LocalHost, 0))
        port_ = server.serverPort();
    // Released even when listening failed, or startListening would wait forever.
    ready_.release();
    if (!port_)
        return;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Answer once the whole request head has arrived.
                if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                    return;
                const QByteArray request = socket->readAll();
                // The path is the second word of the request line, as in "GET /a.html HTTP/1.1".
                const QString path = QString::fromLatin1(request.split(' ').value(1));
                {
                    QMutexLocker lock(&mutex_);
                    requested_ << path;
                }
                const auto page = pages_.constFind(path);
                const QByteArray body = page != pages_.cend() ? *page : QByteArray("saknas");
                const QByteArray status = page != pages_.cend() ? "200 OK" : "404 Not Found";
                // Paths ending in .txt get an attachment header so the browser downloads them;
                // no-store makes every visit reach the server and be recorded.
                const QByteArray response =
                    "HTTP/1.1 " + status +
                    (path.endsWith(".txt") ? "\r\nContent-Type: application/octet-stream"
                                             "\r\nContent-Disposition: attachment"
                                           : "\r\nContent-Type: text/html; charset=utf-8") +
                    "\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
                // A path without a delay waits 0 ms; with the socket as context, the timer is
                // dropped if the socket is gone.
                QTimer::singleShot(delays_.value(path), socket, [socket, response] {
                    socket->write(response);
                    socket->disconnectFromHost();
                });
            });
        }
    });
    exec();
}
