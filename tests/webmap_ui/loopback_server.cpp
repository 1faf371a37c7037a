/*
 * Answers HTTP requests from a table of path to body, gathering a request's bytes on its socket
 * until the header is whole, then replying once and closing.
 */
#include "tests/webmap_ui/loopback_server.h"

#include <QTcpSocket>

LoopbackServer::LoopbackServer() {
    // No port is given, so the system picks a free one, which Url() reads back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LoopbackServer::Serve(const QString& path, const QByteArray& body) {
    m_pages[path] = body;
}

QString LoopbackServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LoopbackServer::Answer(QTcpSocket* socket) {
    // A request may arrive in pieces; the property keeps the earlier ones between signals.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n")) return;
    // "GET /page.htm HTTP/1.1" gives "/page.htm"; a query string would stay part of the key.
    const QString path = QString::fromLatin1(request.split(' ').value(1));
    m_requests.append(path);
    const auto page = m_pages.constFind(path);
    const QByteArray body = page != m_pages.constEnd() ? *page : QByteArray("not here");
    socket->write(page != m_pages.constEnd() ? "HTTP/1.0 200 OK\r\n"
                                             : "HTTP/1.0 404 Not Found\r\n");
    socket->write("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n");
    socket->write("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // Closes only after the bytes written above have gone out.
    socket->disconnectFromHost();
}
