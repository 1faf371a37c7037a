/*
 * Accepts connections on a port the system picks and answers one request on each, then closes it.
 * Every socket's readyRead leads to Answer, which gathers the request head, records path and user
 * agent, and looks first among the fixed pages, then asks the handler. All of it runs in slots, so
 * the event loop must turn for an answer to go out.
 */
#include "tests/fakes/loopback_server.h"

#include <QTcpSocket>

LoopbackServer::LoopbackServer() {
    m_server.listen(QHostAddress::LocalHost);
    m_port = m_server.serverPort();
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
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void LoopbackServer::Stop() {
    m_server.close();
    // Accepted sockets are children of the server. Aborting one only schedules its deletion
    // through deleteLater, so the list stays valid during the loop.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>()) socket->abort();
}

void LoopbackServer::Answer(QTcpSocket* socket) {
    // A head may arrive in several pieces; the socket's property keeps what came before until the
    // blank line is there.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const int headEnd = request.indexOf("\r\n\r\n");
    if (headEnd < 0) return;
    const QList<QByteArray> lines = request.left(headEnd).split('\n');
    const QString path = QString::fromLatin1(lines.value(0).split(' ').value(1));
    QString agent;
    for (const QByteArray& line : lines) {
        if (line.toLower().startsWith("user-agent:"))
            agent = QString::fromLatin1(line.mid(11).trimmed());
    }
    m_requests.append(path);
    m_userAgents.append(agent);
    Reply reply;
    const auto page = m_pages.constFind(path);
    if (page != m_pages.constEnd()) {
        reply = {true, "text/html; charset=utf-8", *page, {}};
    } else if (m_handler) {
        reply = m_handler(path, lines);
    }
    // A reply with a status of its own passes as it is, even when found is false.
    if (!reply.found && reply.status.isEmpty())
        reply = {false, "text/html; charset=utf-8", "not here", {}, {}};
    QByteArray status = reply.status;
    if (status.isEmpty()) status = reply.found ? "200 OK" : "404 Not Found";
    socket->write("HTTP/1.0 " + status + "\r\n");
    socket->write("Content-Type: " + reply.contentType + "\r\nConnection: close\r\n" +
                  reply.headers);
    socket->write("Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" +
                  reply.body);
    // The socket closes only after the bytes still waiting have been written.
    socket->disconnectFromHost();
}
