// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <memory>
#include <optional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 with one canned response per path; unknown paths get
// 404. Each connection carries one request and is closed after the response. With Tls it
// speaks https with the self-signed certificate of tls/, which trustTestCertificate() adds to
// the process's trusted authorities. Responses can also be hostile: chunked and endless, a
// false Content-Length, a drip of bytes, none at all, or a gzip bomb.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    enum Transport { Plain, Tls };

    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Without a Content-Length the body ends where the connection closes.
        bool sendContentLength = true;
        // Held responses wait for releaseHeld(); one never released never comes.
        bool hold = false;
        // Sent with Transfer-Encoding: chunked, as one chunk per body.
        bool chunked = false;
        // The body again and again, for as long as the client reads.
        bool endless = false;
        // Announced in place of the body's real size.
        std::optional<qint64> contentLength;
        // One byte of the body per interval instead of all at once; 0: all at once.
        int dripIntervalMs = 0;
    };

    explicit TestHttpServer(Transport transport = Plain, QObject* parent = nullptr);
    static void trustTestCertificate();

    QUrl url(const QString& path) const;
    void setResponse(const QString& path, const Response& response);
    void setFeed(const QString& path, const QByteArray& json);
    static Response redirect(const QString& location, int status = 302);
    // A gzip body that inflates to `inflatedSize` zero bytes, declared as Content-Encoding gzip
    // whatever the client asked for.
    static Response gzipBomb(qint64 inflatedSize);

    int requestCount(const QString& path) const { return int(m_requests.value(path).size()); }
    // Every request for the path as it came, request line, headers and body.
    QList<QByteArray> requests(const QString& path) const { return m_requests.value(path); }
    // Connections accepted and not yet closed, by either side.
    int openConnections() const { return m_openConnections; }
    // Bytes of response bodies written to the connections so far.
    qint64 bodyBytesSent() const { return m_bodyBytesSent; }
    int heldCount() const { return int(m_held.size()); }
    void releaseHeld();

    // A port on 127.0.0.1 on which nothing listens.
    static quint16 closedPort();

signals:
    void requestReceived(const QString& path);
    void connectionClosed();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Response& response);
    void writeEndlessly(QTcpSocket* socket, const QByteArray& frame);
    void drip(QTcpSocket* socket, const Response& response);

    std::unique_ptr<QTcpServer> m_server;
    Transport m_transport;
    QHash<QString, Response> m_responses;
    QHash<QString, QList<QByteArray>> m_requests;
    int m_openConnections = 0;
    qint64 m_bodyBytesSent = 0;
    QList<QPair<QPointer<QTcpSocket>, Response>> m_held;
};

Q_DECLARE_METATYPE(TestHttpServer::Response)
