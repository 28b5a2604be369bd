// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestHttpServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <zlib.h>

#include <memory>

namespace
{

// Keeps an endless answer's own buffer small, so the test measures the client's memory.
constexpr qint64 endlessBacklog = 256 * 1024;

QByteArray chunk(const QByteArray& body)
{
    if (body.isEmpty())
        return QByteArray();
    return QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n";
}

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

TestHttpServer::Response TestHttpServer::redirect(const QString& location, int status)
{
    Response response;
    response.status = status;
    response.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return response;
}

TestHttpServer::Response TestHttpServer::gzipBomb(qint64 inflatedSize)
{
    z_stream stream{};
    // 31: a gzip wrapper around the deflate stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("Can't start deflating");
    QByteArray zeros(1024 * 1024, '\0');
    QByteArray out(64 * 1024, Qt::Uninitialized);
    QByteArray compressed;
    for (qint64 left = inflatedSize; left >= 0;) {
        const qint64 take = std::min<qint64>(left, zeros.size());
        left -= take;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
        stream.avail_in = uInt(take);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);

    Response response;
    response.body = compressed;
    response.headers = {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}};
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
        ++m_openConnections;
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            --m_openConnections;
            emit connectionClosed();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // A body is read whole before the answer: closing on unread bytes would reset the
    // connection under the client's feet.
    qint64 bodyLength = 0;
    for (const QByteArray& line : request.left(headEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            bodyLength = line.mid(15).trimmed().toLongLong();
    }
    if (request.size() < headEnd + 4 + bodyLength)
        return;
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() >= 2 ? QString::fromUtf8(requestLine[1]) : QString();
    m_requests[path].append(request);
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
    if (response.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (response.sendContentLength)
        head += "Content-Length: " +
                QByteArray::number(response.contentLength.value_or(response.body.size())) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    if (response.dripIntervalMs > 0) {
        drip(socket, response);
        return;
    }
    const QByteArray frame = response.chunked ? chunk(response.body) : response.body;
    if (response.endless) {
        writeEndlessly(socket, frame);
        return;
    }
    socket->write(frame);
    if (response.chunked)
        socket->write("0\r\n\r\n");
    m_bodyBytesSent += response.body.size();
    socket->disconnectFromHost();
}

void TestHttpServer::writeEndlessly(QTcpSocket* socket, const QByteArray& frame)
{
    Q_ASSERT(!frame.isEmpty());
    const auto more = [this, socket, frame] {
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < endlessBacklog) {
            socket->write(frame);
            m_bodyBytesSent += frame.size();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, this, more);
    more();
}

void TestHttpServer::drip(QTcpSocket* socket, const Response& response)
{
    Q_ASSERT(!response.body.isEmpty());
    auto* timer = new QTimer(socket);
    auto position = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, position, response] {
        if (*position == response.body.size()) {
            if (!response.endless) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            *position = 0;
        }
        socket->write(response.body.mid((*position)++, 1));
        ++m_bodyBytesSent;
    });
    timer->start(response.dripIntervalMs);
}
