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

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 with one canned response per path; unknown paths get
// 404. Each connection carries one request and is closed after the response. With Tls it
// speaks https with the self-signed certificate of tls/, which trustTestCertificate() adds to
// the process's trusted authorities.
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
    };

    explicit TestHttpServer(Transport transport = Plain, QObject* parent = nullptr);
    static void trustTestCertificate();

    QUrl url(const QString& path) const;
    void setResponse(const QString& path, const Response& response);
    void setFeed(const QString& path, const QByteArray& json);
    static Response redirect(const QString& location);

    int requestCount(const QString& path) const { return m_requests.value(path); }
    int heldCount() const { return int(m_held.size()); }
    void releaseHeld();

    // A port on 127.0.0.1 on which nothing listens.
    static quint16 closedPort();

signals:
    void requestReceived(const QString& path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Response& response);

    std::unique_ptr<QTcpServer> m_server;
    Transport m_transport;
    QHash<QString, Response> m_responses;
    QHash<QString, int> m_requests;
    QList<QPair<QPointer<QTcpSocket>, Response>> m_held;
};

Q_DECLARE_METATYPE(TestHttpServer::Response)
