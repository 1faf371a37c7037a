// A small HTTP server on 127.0.0.1 that serves fixed pages and remembers what was asked for;
// it runs on the test's event loop.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class LoopbackServer : public QObject {
    Q_OBJECT

  public:
    LoopbackServer();

    // Serves body as HTML under path ("/page.htm").
    void Serve(const QString& path, const QByteArray& body);
    // http://127.0.0.1:port + path
    QString Url(const QString& path) const;
    // The paths asked for so far, in order (unknown ones get 404).
    const QStringList& Requests() const { return m_requests; }

  private:
    void Answer(QTcpSocket* socket);

    QTcpServer m_server;
    QMap<QString, QByteArray> m_pages;
    QStringList m_requests;
};
