// SPDX-License-Identifier: GPL-3.0-or-later
// The install/open counter: its event names, the sandbox test, and what reaches an endpoint on
// 127.0.0.1, which records every request it is sent.
#include "Analytics.h"
#include "TestHttpServer.h"
#include "TestMain.h"
#include "UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{

// An endpoint that answers every event with 200; the server keeps the requests as they came.
struct CountingEndpoint {
    CountingEndpoint()
    {
        TestHttpServer::Response counted;
        counted.body = "{}";
        server.setResponse(QStringLiteral("/count"), counted);
    }
    QUrl url() const { return server.url(QStringLiteral("/count")); }
    QList<QByteArray> requests() const { return server.requests(QStringLiteral("/count")); }
    TestHttpServer server;
};

QString eventOf(const QByteArray& request)
{
    const QByteArray body = request.mid(request.indexOf("\r\n\r\n") + 4);
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("event")).toString();
}

const QString secret = QStringLiteral("s3cr3tS3cr3tS3cr3t0022");

} // namespace

class TestAnalytics : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup()
    {
        m_defaults.reset();
        m_home.reset();
    }
    void eventNames_data();
    void eventNames();
    void sandboxTest();
    void noEndpointSendsNothing_data();
    void noEndpointSendsNothing();
    void installOnceThenOpenAtEveryLaunch();
    void failedInstallIsTriedAgainAndTheSecretStaysOutOfTheLog();
    void secretFollowsNoRedirectToAnotherOrigin_data();
    void secretFollowsNoRedirectToAnotherOrigin();

private:
    std::unique_ptr<AnalyticsClient> client(const QUrl& endpoint);
    // Tracks a launch and waits until every event it sent has been answered.
    bool launch(AnalyticsClient& client, int events);

    std::unique_ptr<KaloTest::TemporaryHome> m_home;
    std::unique_ptr<UserDefaults> m_defaults;
};

void TestAnalytics::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    m_defaults = std::make_unique<UserDefaults>();
}

std::unique_ptr<AnalyticsClient> TestAnalytics::client(const QUrl& endpoint)
{
    return std::make_unique<AnalyticsClient>(
        QStringLiteral("kalo"), secret,
        analyticsConfiguration(analyticsBaseEventName(QStringLiteral("2.1"), false)), endpoint,
        *m_defaults);
}

bool TestAnalytics::launch(AnalyticsClient& client, int events)
{
    QSignalSpy finished(&client, &AnalyticsClient::eventFinished);
    client.trackLaunch();
    while (finished.size() < events) {
        if (!finished.wait(30000))
            return false;
    }
    return true;
}

void TestAnalytics::eventNames_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("sandboxed");
    QTest::addColumn<QString>("install");
    QTest::addColumn<QString>("open");

    QTest::newRow("outside the sandbox") << "2.1" << false << "kalo2--2_1-install"
                                         << "kalo2--2_1-open";
    QTest::newRow("inside the sandbox") << "2.1" << true << "kalo2-mas-2_1-install"
                                        << "kalo2-mas-2_1-open";
    QTest::newRow("every dot") << "2.0.10" << false << "kalo2--2_0_10-install"
                               << "kalo2--2_0_10-open";
}

void TestAnalytics::eventNames()
{
    QFETCH(QString, version);
    QFETCH(bool, sandboxed);
    QFETCH(QString, install);
    QFETCH(QString, open);

    const AnalyticsConfiguration configuration =
        analyticsConfiguration(analyticsBaseEventName(version, sandboxed));
    QCOMPARE(configuration.installEventName, install);
    QCOMPARE(configuration.openEventName, open);
}

void TestAnalytics::sandboxTest()
{
    const QByteArray name = "APP_SANDBOX_CONTAINER_ID";
    qunsetenv(name);
    QVERIFY(!isSandboxed());
    // Present but empty still counts: only the name matters.
    qputenv(name, QByteArray());
    QVERIFY(isSandboxed());
    qunsetenv(name);
}

void TestAnalytics::noEndpointSendsNothing_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("none") << QString();
    QTest::newRow("a file") << QStringLiteral("file:///tmp/count");
    QTest::newRow("no host") << QStringLiteral("http://");
}

void TestAnalytics::noEndpointSendsNothing()
{
    QFETCH(QString, endpoint);
    const std::unique_ptr<AnalyticsClient> analytics = client(QUrl(endpoint));
    QVERIFY(!analytics->isEnabled());
    QSignalSpy finished(analytics.get(), &AnalyticsClient::eventFinished);
    analytics->trackLaunch();
    QCoreApplication::processEvents();
    QVERIFY(finished.isEmpty());
    QVERIFY(analytics->findChildren<QObject*>().isEmpty());
}

void TestAnalytics::installOnceThenOpenAtEveryLaunch()
{
    CountingEndpoint endpoint;
    {
        const std::unique_ptr<AnalyticsClient> first = client(endpoint.url());
        QVERIFY(launch(*first, 2));
    }
    const QList<QByteArray> requests = endpoint.requests();
    QCOMPARE(requests.size(), 2);
    // The two travel side by side, so their order is the network's.
    QStringList events = {eventOf(requests[0]), eventOf(requests[1])};
    events.sort();
    QCOMPARE(events, (QStringList{QStringLiteral("kalo2--2_1-install"),
                                  QStringLiteral("kalo2--2_1-open")}));
    for (const QByteArray& request : requests) {
        QVERIFY(request.startsWith("POST /count "));
        // To this machine the secret may travel in clear text.
        QVERIFY(request.contains("Authorization: Bearer " + secret.toUtf8()));
    }

    const std::unique_ptr<AnalyticsClient> second = client(endpoint.url());
    QVERIFY(launch(*second, 1));
    QCOMPARE(endpoint.requests().size(), 3);
    QCOMPARE(eventOf(endpoint.requests()[2]), QStringLiteral("kalo2--2_1-open"));
}

namespace
{
QStringList s_log;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_log << message;
}
} // namespace

void TestAnalytics::failedInstallIsTriedAgainAndTheSecretStaysOutOfTheLog()
{
    const quint16 closed = TestHttpServer::closedPort();

    QLoggingCategory::setFilterRules(QStringLiteral("kalo.*=true"));
    s_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    {
        const std::unique_ptr<AnalyticsClient> down =
            client(QUrl(QStringLiteral("http://127.0.0.1:%1/count").arg(closed)));
        QVERIFY(launch(*down, 2));
    }
    qInstallMessageHandler(previous);
    QVERIFY(!s_log.isEmpty());
    for (const QString& line : std::as_const(s_log))
        QVERIFY2(!line.contains(secret), qPrintable(line));

    CountingEndpoint endpoint;
    const std::unique_ptr<AnalyticsClient> up = client(endpoint.url());
    QVERIFY(launch(*up, 2));
    const QStringList events = {eventOf(endpoint.requests().value(0)),
                                eventOf(endpoint.requests().value(1))};
    QVERIFY(events.contains(QStringLiteral("kalo2--2_1-install")));
}

void TestAnalytics::secretFollowsNoRedirectToAnotherOrigin_data()
{
    QTest::addColumn<bool>("sameOrigin");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("moved on the same server") << true << true;
    QTest::newRow("sent to another port") << false << false;
}

void TestAnalytics::secretFollowsNoRedirectToAnotherOrigin()
{
    QFETCH(bool, sameOrigin);
    QFETCH(bool, delivered);
    TestHttpServer endpoint;
    TestHttpServer elsewhere;
    TestHttpServer::Response counted;
    counted.body = "{}";
    endpoint.setResponse(QStringLiteral("/moved"), counted);
    elsewhere.setResponse(QStringLiteral("/moved"), counted);
    TestHttpServer& target = sameOrigin ? endpoint : elsewhere;
    endpoint.setResponse(
        QStringLiteral("/count"),
        TestHttpServer::redirect(target.url(QStringLiteral("/moved")).toString(), 307));

    const std::unique_ptr<AnalyticsClient> analytics =
        client(endpoint.url(QStringLiteral("/count")));
    QSignalSpy finished(analytics.get(), &AnalyticsClient::eventFinished);
    QVERIFY(launch(*analytics, 2));
    for (const QList<QVariant>& event : std::as_const(finished))
        QCOMPARE(event.at(1).toBool(), delivered);
    QCOMPARE(endpoint.requestCount(QStringLiteral("/count")), 2);
    if (sameOrigin) {
        QCOMPARE(endpoint.requestCount(QStringLiteral("/moved")), 2);
        QVERIFY(endpoint.requests(QStringLiteral("/moved"))
                    .last()
                    .contains("\r\nAuthorization: Bearer " + secret.toUtf8()));
    } else {
        // Neither the secret nor the events reach the other server.
        QCOMPARE(elsewhere.requestCount(QStringLiteral("/moved")), 0);
    }
}

KALO_TEST_GUILESS_MAIN(TestAnalytics)
#include "tst_analytics.moc"
