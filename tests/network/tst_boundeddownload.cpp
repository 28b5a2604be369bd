// SPDX-License-Identifier: GPL-3.0-or-later
// The download under every limit, against hostile servers on 127.0.0.1: endless and chunked
// bodies, a false length, a gzip bomb, a drip and silence. Each download's time and the
// process's peak memory are measured and printed; the server must see its connection closed.
#include "BoundedDownload.h"
#include "TestMain.h"

#include "TestHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(DownloadResult::Status)

namespace
{

// Generous: the machine is shared, and a deadline only decides how long a broken run takes.
constexpr int patience = 60000;
// "A few MB": far below what a body past the limit would cost, far above what the download
// itself needs.
constexpr qint64 memoryBoundKb = 32 * 1024;

qint64 statusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Sets the peak resident size back to the present one, where the kernel allows it.
void resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

struct Measured {
    std::optional<DownloadResult> result;
    qint64 elapsedMs = 0;
    qint64 peakGrowthKb = 0;
};

// Runs one download to its end, timing it and measuring the growth of the peak memory.
Measured measure(BoundedDownload& download, const QNetworkRequest& request,
                 const std::optional<QByteArray>& body = std::nullopt)
{
    resetPeakMemory();
    const qint64 before = statusKb("VmRSS");
    Measured measured;
    QElapsedTimer clock;
    clock.start();
    const auto record = [&measured, &clock](const DownloadResult& result) {
        measured.result = result;
        measured.elapsedMs = clock.elapsed();
    };
    if (body)
        download.post(request, *body, record);
    else
        download.get(request, record);
    while (!measured.result && clock.elapsed() < patience)
        QTest::qWait(10);
    // Never below zero: the peak is at least the size before, where the reset works.
    measured.peakGrowthKb = std::max<qint64>(0, statusKb("VmHWM") - before);
    return measured;
}

QByteArray kilobytes(int count)
{
    return QByteArray(count * 1024, 'x');
}

} // namespace

class BoundedDownloadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileServersAreCut_data();
    void hostileServersAreCut();
    void gzipIsNeverInflated();
    void redirects_data();
    void redirects();
    void abandonClosesTheConnection();

private:
    // Waits for the server to see every connection closed; the time it took.
    qint64 waitForClosedConnections(TestHttpServer& server);
};

void BoundedDownloadTest::initTestCase()
{
    // The servers are local; a proxy from the environment must not stand in between.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY2(statusKb("VmHWM") > 0, "no /proc/self/status to measure memory with");
}

qint64 BoundedDownloadTest::waitForClosedConnections(TestHttpServer& server)
{
    QElapsedTimer clock;
    clock.start();
    while (server.openConnections() > 0 && clock.elapsed() < patience)
        QTest::qWait(5);
    return clock.elapsed();
}

void BoundedDownloadTest::hostileServersAreCut_data()
{
    QTest::addColumn<TestHttpServer::Response>("response");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<DownloadResult::Status>("expected");

    TestHttpServer::Response chunked;
    chunked.body = kilobytes(64);
    chunked.chunked = true;
    chunked.endless = true;
    QTest::newRow("chunked, endless") << chunked << 30000 << DownloadResult::TooLarge;

    TestHttpServer::Response unannounced = chunked;
    unannounced.chunked = false;
    unannounced.sendContentLength = false;
    QTest::newRow("no length, endless") << unannounced << 30000 << DownloadResult::TooLarge;

    TestHttpServer::Response huge = unannounced;
    huge.sendContentLength = true;
    huge.contentLength = Q_INT64_C(2) * 1024 * 1024 * 1024;
    QTest::newRow("2 GB announced, sent endlessly") << huge << 30000 << DownloadResult::TooLarge;

    TestHttpServer::Response drip;
    drip.body = "x";
    drip.endless = true;
    drip.contentLength = 100000;
    drip.dripIntervalMs = 100;
    QTest::newRow("a byte every 100 ms") << drip << 2000 << DownloadResult::TimedOut;

    TestHttpServer::Response hang;
    hang.hold = true;
    QTest::newRow("no answer at all") << hang << 2000 << DownloadResult::TimedOut;
}

void BoundedDownloadTest::hostileServersAreCut()
{
    QFETCH(TestHttpServer::Response, response);
    QFETCH(int, timeoutMs);
    QFETCH(DownloadResult::Status, expected);
    TestHttpServer server;
    server.setResponse(QStringLiteral("/feed"), response);

    BoundedDownload download;
    download.setTimeout(std::chrono::milliseconds(timeoutMs));
    const Measured measured = measure(download, QNetworkRequest(server.url("/feed")));
    QVERIFY(measured.result);
    const qint64 closedAfterMs = waitForClosedConnections(server);
    qInfo("%s: %s after %lld ms; peak memory +%lld KB; the server sent %lld bytes and saw the "
          "connection closed %lld ms after the end",
          QTest::currentDataTag(), qUtf8Printable(measured.result->description()),
          measured.elapsedMs, measured.peakGrowthKb, server.bodyBytesSent(), closedAfterMs);

    QCOMPARE(measured.result->status, expected);
    QVERIFY(measured.result->data.isEmpty());
    QVERIFY2(measured.peakGrowthKb < memoryBoundKb,
             qPrintable(QString::number(measured.peakGrowthKb)));
    if (expected == DownloadResult::TimedOut) {
        // A hard deadline: it fires although bytes keep coming.
        QVERIFY(measured.elapsedMs >= timeoutMs - 50);
        QVERIFY(measured.elapsedMs < timeoutMs + 20000);
    }
    // Torn down for real: the connection is closed, so the server stops sending.
    QCOMPARE(server.openConnections(), 0);
    const qint64 sent = server.bodyBytesSent();
    QTest::qWait(200);
    QCOMPARE(server.bodyBytesSent(), sent);
}

void BoundedDownloadTest::gzipIsNeverInflated()
{
    TestHttpServer server;
    // A megabyte on the wire that would inflate to a gigabyte.
    const TestHttpServer::Response bomb = TestHttpServer::gzipBomb(Q_INT64_C(1) << 30);
    QVERIFY(bomb.body.size() < BoundedDownload::defaultMaximumSize);
    server.setResponse(QStringLiteral("/feed"), bomb);

    BoundedDownload download;
    const Measured measured = measure(download, QNetworkRequest(server.url("/feed")));
    QVERIFY(measured.result);
    qInfo("gzip bomb of %lld KB: %s after %lld ms; peak memory +%lld KB",
          qint64(bomb.body.size() / 1024), qUtf8Printable(measured.result->description()),
          measured.elapsedMs, measured.peakGrowthKb);

    // What arrives is what was sent: the bytes as they are, never the gigabyte.
    QCOMPARE(measured.result->status, DownloadResult::Succeeded);
    QCOMPARE(measured.result->data, bomb.body);
    QVERIFY2(measured.peakGrowthKb < memoryBoundKb,
             qPrintable(QString::number(measured.peakGrowthKb)));
    QVERIFY(server.requests("/feed").last().contains("\r\nAccept-Encoding: identity\r\n"));
}

void BoundedDownloadTest::redirects_data()
{
    QTest::addColumn<bool>("credentials");
    QTest::addColumn<QString>("target"); // where /start redirects to
    QTest::addColumn<DownloadResult::Status>("expected");
    QTest::addColumn<bool>("keptToOrigin");

    // Credentials stay with the origin they were meant for: scheme, host and port.
    QTest::newRow("credentials, same origin")
        << true << "same" << DownloadResult::Succeeded << false;
    QTest::newRow("credentials, another port")
        << true << "other" << DownloadResult::UnsafeRedirect << false;
    QTest::newRow("credentials, another host")
        << true << "localhost" << DownloadResult::UnsafeRedirect << false;
    QTest::newRow("credentials, another scheme")
        << true << "https" << DownloadResult::UnsafeRedirect << false;
    QTest::newRow("no credentials, another port")
        << false << "other" << DownloadResult::Succeeded << false;
    // A download kept to its origin, with or without credentials.
    QTest::newRow("kept to its origin, same origin")
        << false << "same" << DownloadResult::Succeeded << true;
    QTest::newRow("kept to its origin, another port")
        << false << "other" << DownloadResult::UnsafeRedirect << true;
    QTest::newRow("kept to its origin, another host")
        << false << "localhost" << DownloadResult::UnsafeRedirect << true;
}

void BoundedDownloadTest::redirects()
{
    QFETCH(bool, credentials);
    QFETCH(QString, target);
    QFETCH(DownloadResult::Status, expected);
    QFETCH(bool, keptToOrigin);
    TestHttpServer server;
    TestHttpServer other;
    TestHttpServer::Response landed;
    landed.body = "landed";
    server.setResponse(QStringLiteral("/landed"), landed);
    other.setResponse(QStringLiteral("/landed"), landed);

    QUrl location = server.url(QStringLiteral("/landed"));
    if (target == u"other")
        location = other.url(QStringLiteral("/landed"));
    else if (target == u"localhost")
        location.setHost(QStringLiteral("localhost"));
    else if (target == u"https")
        location.setScheme(QStringLiteral("https"));
    // 307 keeps the method and the body.
    server.setResponse(QStringLiteral("/start"),
                       TestHttpServer::redirect(location.toString(), 307));

    QNetworkRequest request(server.url(QStringLiteral("/start")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (credentials)
        request.setRawHeader("Authorization", "Bearer s3cr3t");
    BoundedDownload download;
    QVERIFY(download.followsRedirectsAcrossOrigins());
    download.setFollowsRedirectsAcrossOrigins(!keptToOrigin);
    const Measured measured = measure(download, request, QByteArray(R"({"event": "open"})"));
    QVERIFY(measured.result);
    QCOMPARE(measured.result->status, expected);

    if (expected == DownloadResult::Succeeded) {
        QCOMPARE(measured.result->data, QByteArray("landed"));
        const QByteArray head = (target == u"other" ? other : server).requests("/landed").last();
        QVERIFY(head.startsWith("POST /landed "));
        QCOMPARE(head.contains("\r\nAuthorization: Bearer s3cr3t"), credentials);
    }
    // Refused before any byte went there.
    if (target == u"other" && (credentials || keptToOrigin))
        QCOMPARE(other.requestCount(QStringLiteral("/landed")), 0);
}

void BoundedDownloadTest::abandonClosesTheConnection()
{
    TestHttpServer server;
    TestHttpServer::Response hang;
    hang.hold = true;
    server.setResponse(QStringLiteral("/feed"), hang);

    BoundedDownload download;
    bool called = false;
    download.get(QNetworkRequest(server.url("/feed")),
                 [&called](const DownloadResult&) { called = true; });
    QTRY_COMPARE_WITH_TIMEOUT(server.heldCount(), 1, patience);
    QVERIFY(download.running());
    download.abandon();
    QVERIFY(!download.running());
    waitForClosedConnections(server);
    QCOMPARE(server.openConnections(), 0);
    QTest::qWait(50); // let any stray completion arrive; none may
    QVERIFY(!called);
}

KALO_TEST_GUILESS_MAIN(BoundedDownloadTest)
#include "tst_boundeddownload.moc"
