// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestHttpServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

namespace
{

QByteArray readTlsFile(const char* name)
{
    QFile file(QStringLiteral(KALO_TEST_TLS_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Can't read %s", qUtf8Printable(file.fileName()));
    return file.readAll();
}

} // namespace

TestHttpServer::TestHttpServer(Transport transport, QObject* parent)
    : QObject(parent), m_transport(transport)
{
    if (transport == Tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(readTlsFile("localhost.crt")));
        configuration.setPrivateKey(QSslKey(readTlsFile("localhost.key"), QSsl::Rsa));
        server->setSslConfiguration(configuration);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // QSslServer announces a connection only once its handshake has finished.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &TestHttpServer::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("Test HTTP server can't listen: %s", qUtf8Printable(m_server->errorString()));
}

void TestHttpServer::trustTestCertificate()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(QSslCertificate(readTlsFile("localhost.crt")));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QUrl TestHttpServer::url(const QString& path) const
{
    const char* scheme = m_transport == Tls ? "https" : "http";
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(QLatin1String(scheme))
                    .arg(m_server->serverPort())
                    .arg(path));
}

void TestHttpServer::setResponse(const QString& path, const Response& response)
{
    m_responses.insert(path, response);
}

void TestHttpServer::setFeed(const QString& path, const QByteArray& json)
{
    Response response;
    response.body = json;
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    setResponse(path, response);
}

TestHttpServer::Response TestHttpServer::redirect(const QString& location)
{
    Response response;
    response.status = 302;
    response.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return response;
}

void TestHttpServer::releaseHeld()
{
    const auto held = std::exchange(m_held, {});
    for (const auto& [socket, response] : held) {
        if (socket)
            respond(socket, response);
    }
}

quint16 TestHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() >= 2 ? QString::fromUtf8(requestLine[1]) : QString();
    m_requests[path] += 1;
    emit requestReceived(path);

    Response response;
    if (m_responses.contains(path)) {
        response = m_responses.value(path);
    } else {
        response.status = 404;
        response.body = "not found";
    }
    if (response.hold)
        m_held.append({socket, response});
    else
        respond(socket, response);
}

void TestHttpServer::respond(QTcpSocket* socket, const Response& response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Canned\r\n";
    if (response.sendContentLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(response.body);
    socket->disconnectFromHost();
}
