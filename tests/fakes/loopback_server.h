// A small HTTP server on 127.0.0.1 that serves fixed pages (or what a handler makes for a path)
// and remembers what was asked for and by whom; it runs on the test's event loop.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <functional>

class LoopbackServer : public QObject {
    Q_OBJECT

  public:
    // What a handler answers for a path: a body with its type, or nothing (404).
    struct Reply {
        bool found = false;
        QByteArray contentType;
        QByteArray body;
        // Extra header lines, each ending in CR LF.
        QByteArray headers;
        // A status line of its own ("304 Not Modified"); empty: 200 or 404 as found says.
        QByteArray status;
    };
    // The path and the request's header lines.
    using Handler = std::function<Reply(const QString& path, const QList<QByteArray>& head)>;

    LoopbackServer();

    // Serves body as HTML under path ("/page.htm").
    void Serve(const QString& path, const QByteArray& body);
    // Answers the paths that no fixed page has.
    void ServeWith(Handler handler) { m_handler = std::move(handler); }
    // http://127.0.0.1:port + path
    QString Url(const QString& path) const;
    // Stops listening and drops the connections open: the server is gone, as without a network.
    void Stop();
    // The paths asked for so far, in order (unknown ones get 404), and the user agent of each.
    const QStringList& Requests() const { return m_requests; }
    const QStringList& UserAgents() const { return m_userAgents; }

  private:
    void Answer(QTcpSocket* socket);

    QTcpServer m_server;
    quint16 m_port = 0;
    QMap<QString, QByteArray> m_pages;
    Handler m_handler;
    QStringList m_requests;
    QStringList m_userAgents;
};
