// SPDX-License-Identifier: GPL-3.0-or-later
#include "AsyncDataLoader.h"
#include "TestMain.h"

#include "TestHttpServer.h"

#include <QNetworkProxy>
#include <QTest>
#include <QThread>

#include <memory>

namespace
{

// Runs AsyncDataLoader against a local server and checks what its completion is given: data, an
// error, or neither. A test sets canned responses, starts a download with a recordInto() block
// that fills an Outcome, and, where the answer comes later, runs the event loop until called is
// set; the server needs that loop too. The block holds plain pointers, so the Outcome and the
// loader must still exist when it runs. loadingDuringCompletion starts as true, so the check for
// an idle loader fails unless a completion has set it.
struct Outcome {
    bool called = false;
    std::optional<QByteArray> data;
    std::optional<QString> error;
    bool onMainThread = false;
    bool loadingDuringCompletion = true;
};

AsyncDataLoader::Block recordInto(Outcome* outcome, AsyncDataLoader* loader)
{
    return [outcome, loader](const std::optional<QByteArray>& data,
                             const std::optional<QString>& error) {
        outcome->called = true;
        outcome->data = data;
        outcome->error = error;
        // The tests run on the application's thread, where callers expect their completion.
        outcome->onMainThread = QThread::currentThread() == qApp->thread();
        outcome->loadingDuringCompletion = loader->loading();
    };
}

QByteArray bytes(qsizetype size)
{
    return QByteArray(size, 'x');
}

} // namespace

class AsyncDataLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void downloads_data();
    void downloads();
    void failures_data();
    void failures();
    void redirectsFromHttps_data();
    void redirectsFromHttps();
    void refusesAddressesOtherThanWeb_data();
    void refusesAddressesOtherThanWeb();
    void busyLoaderAnswersAtOnce();
    void destroyingTheLoaderAbandonsTheDownload();

private:
    // Shared by all the tests, so responses, request counts and held requests carry over from one
    // to the next. A test sets the paths it uses anew and releases what it held.
    TestHttpServer m_server;
};

void AsyncDataLoaderTest::initTestCase()
{
    // The server is local; a proxy from the environment must not stand in between.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Needed before the first https download, because the certificate is added to the process's
    // default configuration.
    TestHttpServer::trustTestCertificate();
}

void AsyncDataLoaderTest::downloads_data()
{
    QTest::addColumn<TestHttpServer::Response>("response");
    QTest::addColumn<QByteArray>("expected");

    TestHttpServer::Response small;
    small.body = R"({"id": "n1"})";
    QTest::newRow("small feed") << small << small.body;

    // An empty body is a success: downloads() wants data that is present and has size 0, not
    // missing data.
    TestHttpServer::Response empty;
    QTest::newRow("empty body") << empty << QByteArray("");

    TestHttpServer::Response limit;
    // The limit itself is still allowed; failures_data() has the same body with one byte more.
    limit.body = bytes(AsyncDataLoader::maximumSize);
    QTest::newRow("exactly the size limit") << limit << limit.body;

    TestHttpServer::Response limitUnannounced = limit;
    // With no length announced, the loader can't judge the size from the headers and has to count
    // the bytes that arrive.
    limitUnannounced.sendContentLength = false;
    QTest::newRow("exactly the size limit, no length given") << limitUnannounced << limit.body;

    // The Location is a bare path, so it has to be resolved against the address of /feed.
    QTest::newRow("redirect within http")
        << TestHttpServer::redirect(QStringLiteral("/target")) << QByteArray("target body");
}

void AsyncDataLoaderTest::downloads()
{
    QFETCH(TestHttpServer::Response, response);
    QFETCH(QByteArray, expected);
    TestHttpServer::Response target;
    target.body = "target body";
    m_server.setResponse(QStringLiteral("/target"), target);
    m_server.setResponse(QStringLiteral("/feed"), response);

    AsyncDataLoader loader;
    Outcome outcome;
    loader.dataFromURL(m_server.url(QStringLiteral("/feed")), recordInto(&outcome, &loader));
    // The answer must not come from within dataFromURL(): right after the call the loader is busy
    // and the completion hasn't run.
    QVERIFY(loader.loading());
    QVERIFY(!outcome.called);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.called, 30000);

    QVERIFY(!outcome.error);
    QVERIFY(outcome.data);
    // Sizes are compared first, as they tell more than two long runs of the same letter when a
    // large body is cut.
    QCOMPARE(outcome.data->size(), expected.size());
    QCOMPARE(*outcome.data, expected);
    QVERIFY(outcome.onMainThread);
    // Idle before the completion runs, so that the completion may start the next download.
    QVERIFY(!outcome.loadingDuringCompletion);
}

void AsyncDataLoaderTest::failures_data()
{
    QTest::addColumn<TestHttpServer::Response>("response");
    // 30000 is ample time for rows that should fail for another reason; the row that tests the
    // timeout itself uses 300.
    QTest::addColumn<int>("timeoutMs");

    TestHttpServer::Response notFound;
    notFound.status = 404;
    // The error page has a body that looks like a feed, and it must not be handed over as data.
    notFound.body = R"({"id": "error page"})";
    QTest::newRow("HTTP 404 with a body") << notFound << 30000;

    TestHttpServer::Response serverError;
    serverError.status = 500;
    QTest::newRow("HTTP 500") << serverError << 30000;

    TestHttpServer::Response tooLarge;
    tooLarge.body = bytes(AsyncDataLoader::maximumSize + 1);
    QTest::newRow("one byte over the limit") << tooLarge << 30000;

    TestHttpServer::Response tooLargeUnannounced = tooLarge;
    tooLargeUnannounced.sendContentLength = false;
    QTest::newRow("one byte over the limit, no length given") << tooLargeUnannounced << 30000;

    QTest::newRow("redirect to a file")
        << TestHttpServer::redirect(QStringLiteral("file:///etc/passwd")) << 30000;
    QTest::newRow("redirect to https")
        << TestHttpServer::redirect(QStringLiteral("https://127.0.0.1:1/feed")) << 30000;
    QTest::newRow("redirect to ftp")
        << TestHttpServer::redirect(QStringLiteral("ftp://127.0.0.1/feed")) << 30000;
    // /feed redirects to itself, so the download ends only if the loader gives up following.
    QTest::newRow("redirect loop") << TestHttpServer::redirect(QStringLiteral("/feed")) << 30000;

    // The feed's loader is a bounded download: an endless chunked feed ends at the limit.
    TestHttpServer::Response endless;
    endless.body = bytes(64 * 1024);
    endless.chunked = true;
    endless.endless = true;
    QTest::newRow("chunked, endless") << endless << 30000;

    TestHttpServer::Response silent;
    // The server reads the request and stays silent; failures() releases it once the loader has
    // given up.
    silent.hold = true;
    QTest::newRow("no answer within the timeout") << silent << 300;

    // The response is not used: failures() knows this row by its name and changes the port, so the
    // name must stay the same in both places.
    QTest::newRow("nothing listens") << TestHttpServer::Response() << 30000;
}

void AsyncDataLoaderTest::failures()
{
    QFETCH(TestHttpServer::Response, response);
    QFETCH(int, timeoutMs);
    m_server.setResponse(QStringLiteral("/feed"), response);
    QUrl url = m_server.url(QStringLiteral("/feed"));
    if (QByteArray(QTest::currentDataTag()) == "nothing listens")
        url.setPort(TestHttpServer::closedPort());

    AsyncDataLoader loader;
    loader.setTimeout(std::chrono::milliseconds(timeoutMs));
    Outcome outcome;
    loader.dataFromURL(url, recordInto(&outcome, &loader));
    QTRY_VERIFY_WITH_TIMEOUT(outcome.called, 30000);
    // Empties the server's held list after the silent row. An entry left there would upset later
    // tests that wait for heldCount() to be 1.
    m_server.releaseHeld();

    QVERIFY(!outcome.data);
    QVERIFY(outcome.error);
    // Any error text will do; the test doesn't tell the causes apart.
    QVERIFY(!outcome.error->isEmpty());
    QVERIFY(!loader.loading());
}

void AsyncDataLoaderTest::redirectsFromHttps_data()
{
    QTest::addColumn<bool>("toPlainHttp");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("to another https address") << false << true;
    QTest::newRow("down to http") << true << false;
}

void AsyncDataLoaderTest::redirectsFromHttps()
{
    QFETCH(bool, toPlainHttp);
    QFETCH(bool, succeeds);
    TestHttpServer secure(TestHttpServer::Tls);
    TestHttpServer::Response target;
    target.body = R"({"id": "n1"})";
    secure.setResponse(QStringLiteral("/target"), target);
    // Both servers offer the same target, so a refusal can't come from a missing page but only
    // from where the redirect leads.
    m_server.setResponse(QStringLiteral("/target"), target);
    // A full address, since the redirect changes the port and, for plain http, the scheme.
    const QUrl targetUrl = (toPlainHttp ? m_server : secure).url(QStringLiteral("/target"));
    secure.setResponse(QStringLiteral("/feed"), TestHttpServer::redirect(targetUrl.toString()));

    AsyncDataLoader loader;
    Outcome outcome;
    loader.dataFromURL(secure.url(QStringLiteral("/feed")), recordInto(&outcome, &loader));
    QTRY_VERIFY_WITH_TIMEOUT(outcome.called, 30000);
    QCOMPARE(outcome.data.has_value(), succeeds);
    if (succeeds)
        QCOMPARE(*outcome.data, target.body);
}

void AsyncDataLoaderTest::refusesAddressesOtherThanWeb_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/passwd"));
    QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://127.0.0.1/feed"));
    QTest::newRow("data") << QUrl(QStringLiteral("data:application/json,{}"));
    // Has no scheme or host, so there is nothing to connect to.
    QTest::newRow("relative path") << QUrl(QStringLiteral("/files/kalo2.json"));
    QTest::newRow("empty") << QUrl();
}

void AsyncDataLoaderTest::refusesAddressesOtherThanWeb()
{
    QFETCH(QUrl, url);
    AsyncDataLoader loader;
    Outcome outcome;
    loader.dataFromURL(url, recordInto(&outcome, &loader));
    // Checked without running the event loop: a refused address is answered within the call,
    // unlike a download that has started.
    QVERIFY(outcome.called);
    QVERIFY(!outcome.data);
    QVERIFY(outcome.error);
    QVERIFY(!loader.loading());
}

void AsyncDataLoaderTest::busyLoaderAnswersAtOnce()
{
    TestHttpServer::Response held;
    held.hold = true;
    held.body = "first";
    m_server.setResponse(QStringLiteral("/slow"), held);
    // The server is shared, so the count at the end is compared with this one instead of with 1.
    const int before = m_server.requestCount(QStringLiteral("/slow"));

    AsyncDataLoader loader;
    Outcome first;
    loader.dataFromURL(m_server.url(QStringLiteral("/slow")), recordInto(&first, &loader));
    // Once the request is held at the server, the first download is surely under way and can't
    // finish before releaseHeld().
    QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 30000);

    Outcome second;
    loader.dataFromURL(m_server.url(QStringLiteral("/slow")), recordInto(&second, &loader));
    QVERIFY(second.called);
    // Neither data nor an error tells the caller that the loader was busy, which sets this answer
    // apart from a failed download.
    QVERIFY(!second.data);
    QVERIFY(!second.error);
    // The second call must leave the first download running; it still gets its body below.
    QVERIFY(loader.loading());

    m_server.releaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(first.called, 30000);
    QCOMPARE(first.data, std::optional<QByteArray>("first"));
    // One more request than before, the first download's: the second call sent none.
    QCOMPARE(m_server.requestCount(QStringLiteral("/slow")), before + 1);
}

void AsyncDataLoaderTest::destroyingTheLoaderAbandonsTheDownload()
{
    TestHttpServer::Response held;
    held.hold = true;
    m_server.setResponse(QStringLiteral("/slow"), held);

    auto loader = std::make_unique<AsyncDataLoader>();
    Outcome outcome;
    loader->dataFromURL(m_server.url(QStringLiteral("/slow")), recordInto(&outcome, loader.get()));
    // Waits for the request to arrive, so the loader is destroyed in the middle of a download and
    // not before it began.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 30000);
    loader.reset();
    // The answer is sent or dropped, depending on whether the server has noticed the closed
    // connection; either way the held list is empty again.
    m_server.releaseHeld();
    QTest::qWait(50); // let any stray completion arrive; none may
    QVERIFY(!outcome.called);
}

KALO_TEST_GUILESS_MAIN(AsyncDataLoaderTest)
#include "tst_bulletinfeed_asyncdataloader.moc"
