// SPDX-License-Identifier: GPL-3.0-or-later
#include "AsyncDataLoader.h"
#include "BulletinFeed.h"
#include "TestMain.h"

#include "TestHttpServer.h"
#include "TestNotificationServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QSettings>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{

const QString feedPath = QStringLiteral("/files/kalo2.json");
const QString newsUrl = QStringLiteral("https://example.org/news");
const QString oldUrl = QStringLiteral("https://example.org/old");

// An active notice that is new to a fresh settings store and due at once.
QJsonObject notice(const QString& id = QStringLiteral("n1"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("title"), QStringLiteral("Kalo 2.1")},
                       {QStringLiteral("message"), QStringLiteral("Now with units.")},
                       {QStringLiteral("url"), newsUrl},
                       {QStringLiteral("active"), true}};
}

// Takes the object by value, so the caller's copy stays as it was and calls can be nested to
// change several keys. Passing QJsonValue::Undefined removes the key, which is how the tests build
// a notice with a missing field.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

// Turns the notice into UTF-8 JSON, back into a QString, and from there into the requested
// encoding. With bom set, the encoder writes the byte order mark ahead of the text; without it,
// the reader has only the bytes themselves to tell the encoding from.
QByteArray encoded(const QJsonObject& object, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder.encode(QString::fromUtf8(json(object)));
}

} // namespace

// Runs a real BulletinFeed between two local servers: m_http hands out the feed document and
// m_notifications records what reaches the desktop service. A typical test puts earlier state into
// m_settings, calls check() to serve a feed and wait for checkFinished, then compares
// shownTitles(), stored() and sometimes the scheduled notifications. The servers live for the
// whole run, while home, settings and feed are rebuilt by init() before each test function and
// each data row, so nothing stored in one reaches the next.
class BulletinFeedTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void decisions_data();
    void decisions();
    void sameFeedTwiceShowsOnce();
    void newIdWithdrawsThePendingNotice();
    void futureDateWaitsForItsTime();
    void waitingNoticeWaitsAgainAfterARestart();
    void noticeMissedWhileNotRunning_data();
    void noticeMissedWhileNotRunning();
    void noticeWithoutIdIsShownAtEveryCheck();
    void badFeedKeepsThePendingNotice();
    void failedDownloadsChangeNothing_data();
    void failedDownloadsChangeNothing();
    void clickOpensTheStoredAddress_data();
    void clickOpensTheStoredAddress();
    void opensOnlyWebAddresses_data();
    void opensOnlyWebAddresses();
    void launchFromANoticeOpensTheStoredAddressOnce();
    void tickIsSkippedWhileLoading();

private:
    // A new feed on the same settings, as at the next start of the application.
    void restart();
    // Serves the feed and runs one check to its end: the first through trackURL.
    bool check(const QByteArray& feed);
    bool runCheck();
    // What the service was asked to show, once it has caught up with the centre.
    QStringList shownTitles();
    // Gives an invalid QVariant when the key is absent, so comparing with an invalid QVariant
    // checks that a value was removed.
    QVariant stored(QLatin1String key) const { return m_settings->value(key); }

    TestHttpServer m_http;
    TestNotificationServer m_notifications;
    std::unique_ptr<KaloTest::TemporaryHome> m_home;
    std::unique_ptr<QSettings> m_settings;
    // Addresses the feed asked to open, in order. The handler given in restart() records them
    // here, so no browser is started.
    QList<QUrl> m_opened;
    // Holds a raw pointer to m_settings and so must be destroyed before it. Being declared last
    // gives that order in the destructor too, since members are destroyed in reverse.
    std::unique_ptr<BulletinFeed> m_feed;
};

void BulletinFeedTest::initTestCase()
{
    // Requests to the local test server must go to it directly, not through a proxy set up on the
    // machine.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Failing rather than skipping: a skip would let CI pass without a real service.
    if (!m_notifications.start())
        QFAIL("Can't own org.freedesktop.Notifications: run this test under dbus-run-session");
}

void BulletinFeedTest::init()
{
    // The server object outlives the test, so notifications from the previous one would otherwise
    // be counted by shownTitles().
    m_notifications.received.clear();
    m_opened.clear();
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    QVERIFY(m_home->isValid());
    // The INI file lies inside the temporary home, so the home has to exist first and the user's
    // own settings stay untouched.
    m_settings = std::make_unique<QSettings>(m_home->settingsPath(), QSettings::IniFormat);
    restart();
    // Any log line a test does not expect is a failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

// The order matters: the feed uses the settings through a raw pointer, and QSettings writes
// unsaved changes to its file when destroyed, so the temporary home has to go last of the three.
// Releasing held responses keeps a test that stopped early from leaving one behind for the next.
void BulletinFeedTest::cleanup()
{
    m_feed.reset();
    m_settings.reset();
    m_home.reset();
    m_http.releaseHeld();
}

// Only the object is replaced; the settings stay, and they are what carries state across a start.
// The new feed is constructed before the assignment destroys the old one, so for a moment both
// exist on the same settings. The new one has no timer yet, which sends the next runCheck()
// through trackURL again.
void BulletinFeedTest::restart()
{
    m_feed = std::make_unique<BulletinFeed>(m_settings.get(), [this](const QUrl& url) {
        m_opened.append(url);
        return true;
    });
}

bool BulletinFeedTest::check(const QByteArray& feed)
{
    m_http.setFeed(feedPath, feed);
    return runCheck();
}

// Returns true only if exactly one checkFinished arrived: none means the wait timed out, and two
// would mean that one call led to two checks. The interval of 10800 seconds is three hours, so the
// timer can't start a check of its own during a test.
bool BulletinFeedTest::runCheck()
{
    // The spy must exist before the check starts, because checkFinished can be emitted before the
    // call returns, as tickIsSkippedWhileLoading shows.
    QSignalSpy finished(m_feed.get(), &BulletinFeed::checkFinished);
    // A feed without a timer has not been given its address yet, so trackURL supplies it and runs
    // the first check. Later calls reuse that address.
    if (!m_feed->timer())
        m_feed->trackURL(m_http.url(feedPath), 10800.0, {});
    else
        m_feed->checkForUpdates();
    // wait() looks for a further signal, so calling it after the only one has arrived would lose
    // 30 seconds.
    if (finished.isEmpty())
        finished.wait(30000);
    return finished.size() == 1;
}

// Notifications reach the server over D-Bus some time after the centre counts them as delivered,
// so this waits until both counts agree before reading the titles. The list covers everything
// since init(), not just the last check. With nothing delivered and nothing received it returns an
// empty list at once.
QStringList BulletinFeedTest::shownTitles()
{
    const qsizetype handed = m_feed->notificationCenter()->deliveredNotifications().size();
    // On failure the QTRY macro executes a plain return, which would not compile in a function
    // returning a QStringList. The lambda takes that return; the failure is still recorded, and
    // the titles received so far are returned.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(m_notifications.received.size(), handed, 30000); }();
    QStringList titles;
    for (const auto& received : m_notifications.received)
        titles.append(received.summary);
    return titles;
}

// Each row starts from a stored id and oldUrl, serves one document, and gives what must be shown
// and stored afterwards. An idAfter or urlAfter still at its old value shows that the check left
// the settings alone.
void BulletinFeedTest::decisions_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<QVariant>("storedId"); // invalid: none stored before the check
    QTest::addColumn<QString>("shown");     // empty: nothing shown
    QTest::addColumn<QVariant>("idAfter");
    QTest::addColumn<QVariant>("urlAfter");
    QTest::addColumn<QString>("warning");

    const QVariant old = QStringLiteral("old");
    const QVariant n1 = QStringLiteral("n1");
    const QVariant none;
    const QString shown = QStringLiteral("Kalo 2.1");
    const QJsonValue drop = QJsonValue::Undefined;

    QTest::newRow("new notice is shown at once")
        << json(notice()) << old << shown << n1 << QVariant(newsUrl) << QString();
    // The feed carries newsUrl, yet oldUrl stays: a matching id stops the check before the address
    // is stored.
    QTest::newRow("notice already seen is ignored")
        << json(notice()) << n1 << QString() << n1 << QVariant(oldUrl) << QString();
    QTest::newRow("inactive notice shows and stores nothing")
        << json(with(notice(), QStringLiteral("active"), false)) << old << QString() << old
        << QVariant(oldUrl) << QString();
    QTest::newRow("active given as a number")
        << json(with(notice(), QStringLiteral("active"), 1)) << old << shown << n1
        << QVariant(newsUrl) << QString();
    // The id stays "old", so the notice does not count as seen and can still be shown once the
    // feed gives it a title.
    QTest::newRow("empty title is ignored")
        << json(with(notice(), QStringLiteral("title"), QString())) << old << QString() << old
        << QVariant(oldUrl) << QString();
    QTest::newRow("missing message is ignored")
        << json(with(notice(), QStringLiteral("message"), drop)) << old << QString() << old
        << QVariant(oldUrl) << QString();
    // Storing the id although nothing is shown makes the notice count as seen at later checks.
    QTest::newRow("past date stores the id and shows nothing")
        << json(with(notice(), QStringLiteral("date"), QStringLiteral("2015-03-01 09:30"))) << old
        << QString() << n1 << QVariant(newsUrl) << QString();
    QTest::newRow("past date with anyway is shown at once")
        << json(with(with(notice(), QStringLiteral("date"), QStringLiteral("2015-03-01 09:30")),
                     QStringLiteral("anyway"), true))
        << old << shown << n1 << QVariant(newsUrl) << QString();
    // The same moment as in the rows above, but written in another form. It is treated as a
    // missing date, so the notice is shown at once instead of being dropped as past.
    QTest::newRow("date of another form is no date")
        << json(with(notice(), QStringLiteral("date"), QStringLiteral("01.03.2015 09:30"))) << old
        << shown << n1 << QVariant(newsUrl) << QString();
    // The old id is removed rather than kept, so no id is left that the notice did not bring.
    QTest::newRow("notice without id forgets the stored id")
        << json(with(notice(), QStringLiteral("id"), drop)) << old << shown << none
        << QVariant(newsUrl) << QString();
    // Removing the address keeps a click on this notice from opening the page of the previous one.
    QTest::newRow("notice without address forgets the stored address")
        << json(with(notice(), QStringLiteral("url"), drop)) << old << shown << n1 << none
        << QString();
    QTest::newRow("JSON array is logged and changes nothing")
        << QJsonDocument(QJsonArray{notice()}).toJson() << old << QString() << old
        << QVariant(oldUrl) << QStringLiteral("Exception: the feed is a JSON array, not an object");
    QTest::newRow("numeric id is logged and changes nothing")
        << json(with(notice(), QStringLiteral("id"), 7)) << old << QString() << old
        << QVariant(oldUrl) << QStringLiteral("Exception: \"id\" is a number, not a string");
    // The empty warning column matters here: init() makes any log line a failure, so unreadable
    // input must be passed over silently, unlike the two rows above.
    QTest::newRow("not JSON changes nothing") << QByteArray("<html>Kalo 2.1</html>") << old
                                              << QString() << old << QVariant(oldUrl) << QString();
    QTest::newRow("UTF-16 with byte order mark")
        << encoded(notice(), QStringConverter::Utf16LE, true) << old << shown << n1
        << QVariant(newsUrl) << QString();
    QTest::newRow("UTF-32 without byte order mark")
        << encoded(notice(), QStringConverter::Utf32BE, false) << old << shown << n1
        << QVariant(newsUrl) << QString();
}

void BulletinFeedTest::decisions()
{
    QFETCH(QByteArray, feed);
    QFETCH(QVariant, storedId);
    QFETCH(QString, shown);
    QFETCH(QVariant, idAfter);
    QFETCH(QVariant, urlAfter);
    QFETCH(QString, warning);
    if (storedId.isValid()) {
        m_settings->setValue(BulletinFeedsIDKey, storedId);
        m_settings->setValue(BulletinFeedsURLKey, oldUrl);
    }
    // Has to be registered before the check that logs the message. It also works the other way
    // round: the test fails if the expected warning never comes.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qUtf8Printable(warning));

    QVERIFY(check(feed));

    QCOMPARE(shownTitles(), shown.isEmpty() ? QStringList() : QStringList{shown});
    QCOMPARE(stored(BulletinFeedsIDKey), idAfter);
    QCOMPARE(stored(BulletinFeedsURLKey), urlAfter);
}

// The first check goes through trackURL and stores the id "n1"; the second, through
// checkForUpdates, finds the same id and shows nothing. The comparison of titles also ensures that
// there is a first notification to look at below.
void BulletinFeedTest::sameFeedTwiceShowsOnce()
{
    const QByteArray feed = json(notice());
    QVERIFY(check(feed));
    QVERIFY(check(feed));
    QCOMPARE(shownTitles(), QStringList{QStringLiteral("Kalo 2.1")});

    const TestNotificationServer::Received& got = m_notifications.received.first();
    QCOMPARE(got.body, QStringLiteral("Now with units."));
    // The list is flat, with each action key followed by its label. "default" is a click on the
    // notification itself and "show" is its button. The notice names no button, so both labels are
    // "Show".
    QCOMPARE(got.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Show"),
                                       QStringLiteral("show"), QStringLiteral("Show")}));
    QCOMPARE(got.hints.value(QStringLiteral("sound-name")).toString(),
             QStringLiteral("message-new-instant"));
}

// The first notice is dated 2099 and therefore stays scheduled. The second has another id and no
// date, so it must remove the first from the schedule and appear at once.
void BulletinFeedTest::newIdWithdrawsThePendingNotice()
{
    QVERIFY(check(json(with(notice(QStringLiteral("later")), QStringLiteral("date"),
                            QStringLiteral("2099-12-31 00:00")))));
    QCOMPARE(m_feed->notificationCenter()->scheduledNotifications().size(), 1);

    QJsonObject next =
        with(notice(QStringLiteral("now")), QStringLiteral("title"), QStringLiteral("Kalo 2.2"));
    QVERIFY(check(json(next)));
    QVERIFY(m_feed->notificationCenter()->scheduledNotifications().isEmpty());
    QCOMPARE(shownTitles(), QStringList{QStringLiteral("Kalo 2.2")});
    QCOMPARE(stored(BulletinFeedsIDKey), QVariant(QStringLiteral("now")));
}

void BulletinFeedTest::futureDateWaitsForItsTime()
{
    // The centre's own test shows that a waiting notification is delivered at its date.
    QVERIFY(
        check(json(with(notice(), QStringLiteral("date"), QStringLiteral("2099-12-31 00:00")))));
    QCOMPARE(shownTitles(), QStringList());
    const QList<UserNotification> waiting = m_feed->notificationCenter()->scheduledNotifications();
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(waiting.first().title, QStringLiteral("Kalo 2.1"));
    // Midnight GMT, whatever the machine's zone.
    QCOMPARE(waiting.first().deliveryDate.toMSecsSinceEpoch(), Q_INT64_C(4102358400000));
    // The id is stored when the notice is accepted, not when it is delivered.
    QCOMPARE(stored(BulletinFeedsIDKey), QVariant(QStringLiteral("n1")));
}

// The schedule is lost with the old feed object, so the notice has to come back from
// BulletinFeedsPendingKey. The served feed alone would not bring it back, as its id "n1" is
// already stored and counts as seen.
void BulletinFeedTest::waitingNoticeWaitsAgainAfterARestart()
{
    const QByteArray feed =
        json(with(notice(), QStringLiteral("date"), QStringLiteral("2099-12-31 00:00")));
    QVERIFY(check(feed));
    QVERIFY(stored(BulletinFeedsPendingKey).isValid());

    // The next start finds the notice seen, and waiting: it waits again.
    restart();
    QVERIFY(check(feed));
    const QList<UserNotification> waiting = m_feed->notificationCenter()->scheduledNotifications();
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(waiting.first().title, QStringLiteral("Kalo 2.1"));
    QCOMPARE(waiting.first().deliveryDate.toMSecsSinceEpoch(), Q_INT64_C(4102358400000));
    QCOMPARE(shownTitles(), QStringList());

    // A notice with a new identifier takes its place, here and in the settings.
    QVERIFY(check(json(
        with(notice(QStringLiteral("n2")), QStringLiteral("title"), QStringLiteral("Kalo 2.2")))));
    QVERIFY(m_feed->notificationCenter()->scheduledNotifications().isEmpty());
    QVERIFY(!stored(BulletinFeedsPendingKey).isValid());
    QCOMPARE(shownTitles(), QStringList{QStringLiteral("Kalo 2.2")});
}

void BulletinFeedTest::noticeMissedWhileNotRunning_data()
{
    QTest::addColumn<bool>("anyway");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("anyway: shown at the next start") << true << QStringList{"Kalo 2.1"};
    QTest::newRow("not anyway: its time is over") << false << QStringList();
}

// Writes the settings as an earlier run would have left them, with the notice both seen and
// pending, and then runs a first check. With anyway the overdue notice is shown; without it the
// notice is dropped. The pending entry must go in both cases.
void BulletinFeedTest::noticeMissedWhileNotRunning()
{
    QFETCH(bool, anyway);
    QFETCH(QStringList, shown);
    // Accepted for a date that passed while the application was not running.
    const QJsonObject missed =
        with(with(notice(), QStringLiteral("date"), QStringLiteral("2015-03-01 09:30")),
             QStringLiteral("anyway"), anyway);
    m_settings->setValue(BulletinFeedsIDKey, QStringLiteral("n1"));
    m_settings->setValue(BulletinFeedsURLKey, newsUrl);
    // The pending notice is kept as JSON text in the same format as the feed.
    m_settings->setValue(BulletinFeedsPendingKey,
                         QString::fromUtf8(QJsonDocument(missed).toJson(QJsonDocument::Compact)));

    // The feed still publishes it, and it counts as seen.
    QVERIFY(check(json(missed)));
    QCOMPARE(shownTitles(), shown);
    // Shown or over, it no longer waits.
    QTRY_VERIFY_WITH_TIMEOUT(!stored(BulletinFeedsPendingKey).isValid(), 30000);
    QVERIFY(m_feed->notificationCenter()->scheduledNotifications().isEmpty());
    QCOMPARE(stored(BulletinFeedsIDKey), QVariant(QStringLiteral("n1")));
}

// Without an id there is nothing to compare with the last notice, so the second check shows it
// again, where sameFeedTwiceShowsOnce gets one.
void BulletinFeedTest::noticeWithoutIdIsShownAtEveryCheck()
{
    const QByteArray feed = json(with(notice(), QStringLiteral("id"), QJsonValue::Undefined));
    QVERIFY(check(feed));
    QVERIFY(check(feed));
    QCOMPARE(shownTitles(), (QStringList{QStringLiteral("Kalo 2.1"), QStringLiteral("Kalo 2.1")}));
}

// The second feed has a new id and would replace the pending notice, but its title is the number
// 3. The document is refused as a whole, so the schedule and the stored id "later" both survive.
void BulletinFeedTest::badFeedKeepsThePendingNotice()
{
    QVERIFY(check(json(with(notice(QStringLiteral("later")), QStringLiteral("date"),
                            QStringLiteral("2099-12-31 00:00")))));
    QTest::ignoreMessage(QtWarningMsg, "Exception: \"title\" is a number, not a string");
    QVERIFY(check(json(with(notice(QStringLiteral("bad")), QStringLiteral("title"), 3))));

    QCOMPARE(m_feed->notificationCenter()->scheduledNotifications().size(), 1);
    QCOMPARE(stored(BulletinFeedsIDKey), QVariant(QStringLiteral("later")));
    QCOMPARE(shownTitles(), QStringList());
}

void BulletinFeedTest::failedDownloadsChangeNothing_data()
{
    QTest::addColumn<TestHttpServer::Response>("response");
    QTest::addColumn<bool>("listening");

    // Each failing response carries a notice that would be shown if it were read.
    const QByteArray fresh = json(
        with(notice(QStringLiteral("fresh")), QStringLiteral("title"), QStringLiteral("Fresh")));
    TestHttpServer::Response notFound;
    notFound.status = 404;
    notFound.body = fresh;
    QTest::newRow("HTTP 404") << notFound << true;

    TestHttpServer::Response huge;
    // Trailing spaces are valid after a JSON document, so the body still parses and only its size
    // can cause the refusal. It exceeds the limit by the length of the notice.
    huge.body = fresh + QByteArray(AsyncDataLoader::maximumSize, ' ');
    QTest::newRow("larger than the limit") << huge << true;

    QTest::newRow("nothing listens") << TestHttpServer::Response() << false;
}

// A pending notice is put in place first, so the test can see that a failed download neither
// withdraws it nor replaces its id. No warning is announced, so a failure that logged one would
// fail the test.
void BulletinFeedTest::failedDownloadsChangeNothing()
{
    QFETCH(TestHttpServer::Response, response);
    QFETCH(bool, listening);
    QVERIFY(check(json(with(notice(QStringLiteral("later")), QStringLiteral("date"),
                            QStringLiteral("2099-12-31 00:00")))));

    m_http.setResponse(feedPath, response);
    QUrl url = m_http.url(feedPath);
    if (!listening)
        url.setPort(TestHttpServer::closedPort());
    QSignalSpy finished(m_feed.get(), &BulletinFeed::checkFinished);
    // Called directly because the timer already exists: runCheck() would use the address tracked
    // before and never try the closed port.
    m_feed->trackURL(url, 10800.0, {});
    QVERIFY(finished.wait(30000));

    QCOMPARE(m_feed->notificationCenter()->scheduledNotifications().size(), 1);
    QCOMPARE(stored(BulletinFeedsIDKey), QVariant(QStringLiteral("later")));
    QCOMPARE(shownTitles(), QStringList());
}

void BulletinFeedTest::clickOpensTheStoredAddress_data()
{
    QTest::addColumn<QString>("actionKey");
    QTest::newRow("click on the notice") << QStringLiteral("default");
    QTest::newRow("click on its button") << QStringLiteral("show");
}

void BulletinFeedTest::clickOpensTheStoredAddress()
{
    QFETCH(QString, actionKey);
    QVERIFY(check(json(notice())));
    QCOMPARE(shownTitles(), QStringList{QStringLiteral("Kalo 2.1")});

    // The notification is addressed by the id under which the server received it, so shownTitles()
    // has to wait for its arrival first.
    m_notifications.invokeAction(m_notifications.received.first().id, actionKey);
    QTRY_COMPARE_WITH_TIMEOUT(m_opened, QList<QUrl>{QUrl(newsUrl)}, 30000);
}

void BulletinFeedTest::opensOnlyWebAddresses_data()
{
    QTest::addColumn<QVariant>("storedUrl");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << QVariant(QStringLiteral("https://example.org/a?b=c")) << true;
    QTest::newRow("http") << QVariant(QStringLiteral("http://example.org/")) << true;
    // QUrl turns the scheme into lower case when parsing, so this is an ordinary https address.
    QTest::newRow("upper-case scheme") << QVariant(QStringLiteral("HTTPS://example.org/")) << true;
    QTest::newRow("file") << QVariant(QStringLiteral("file:///etc/passwd")) << false;
    QTest::newRow("javascript") << QVariant(QStringLiteral("javascript:alert(1)")) << false;
    QTest::newRow("local path") << QVariant(QStringLiteral("/usr/bin/xterm")) << false;
    QTest::newRow("custom scheme") << QVariant(QStringLiteral("kalo2://run")) << false;
    // With a single slash the text parses as a path without a host, so checking the scheme alone
    // would let it pass.
    QTest::newRow("web scheme without host")
        << QVariant(QStringLiteral("https:/etc/passwd")) << false;
    QTest::newRow("not a URL") << QVariant(QStringLiteral("http://exa mple.org/")) << false;
}

// Puts the address straight into the settings and calls the action without a notification, as the
// action reads what is stored at that moment. The result is checked at once, without running the
// event loop.
void BulletinFeedTest::opensOnlyWebAddresses()
{
    QFETCH(QVariant, storedUrl);
    QFETCH(bool, opens);
    m_settings->setValue(BulletinFeedsURLKey, storedUrl);
    if (!opens)
        QTest::ignoreMessage(
            QtWarningMsg,
            "Not opening the notice's address: only http and https addresses are opened");

    m_feed->notificationAction();

    QCOMPARE(m_opened.size(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(m_opened.first(), QUrl(storedUrl.toString()));
}

// The stored address belongs to the notice that launched the application, while the served feed
// carries a newer one. No event loop runs between trackURL and the first comparison, so the
// opening has to happen inside that call. The second comparison shows that the finished check
// opens nothing more. The interval is given in seconds and kept in milliseconds: 10800 becomes
// 10800000.
void BulletinFeedTest::launchFromANoticeOpensTheStoredAddressOnce()
{
    m_settings->setValue(BulletinFeedsURLKey, oldUrl);
    m_http.setFeed(feedPath, json(notice()));
    QSignalSpy finished(m_feed.get(), &BulletinFeed::checkFinished);
    m_feed->trackURL(m_http.url(feedPath), 10800.0, {{ApplicationLaunchUserNotificationKey, true}});

    // Opened before the check could replace the address.
    QCOMPARE(m_opened, QList<QUrl>{QUrl(oldUrl)});
    QVERIFY(finished.wait(30000));
    QCOMPARE(m_opened, QList<QUrl>{QUrl(oldUrl)});
    QVERIFY(m_feed->timer()->isActive());
    QCOMPARE(m_feed->timer()->interval(), 10800 * 1000);
}

void BulletinFeedTest::tickIsSkippedWhileLoading()
{
    TestHttpServer::Response slow;
    slow.hold = true;
    slow.body = json(notice());
    m_http.setResponse(feedPath, slow);
    // The server is shared by all tests and has already counted their requests for this path, so
    // only the difference means anything.
    const int before = m_http.requestCount(feedPath);

    QSignalSpy finished(m_feed.get(), &BulletinFeed::checkFinished);
    m_feed->trackURL(m_http.url(feedPath), 10800.0, {});
    // Once the server holds the request, the download is certainly under way and can't finish
    // until it is released.
    QTRY_COMPARE_WITH_TIMEOUT(m_http.heldCount(), 1, 30000);

    m_feed->timerDing(m_feed->timer());
    QVERIFY(finished.isEmpty());
    // A direct check gets its empty answer at once.
    m_feed->checkForUpdates();
    QCOMPARE(finished.size(), 1);

    m_http.releaseHeld();
    // The spy already has the signal of the direct check, so this waits for the one from the held
    // download. One request in total then proves that neither the tick nor the direct check
    // reached the server, and the first download still shows its notice.
    QVERIFY(finished.wait(30000));
    QCOMPARE(m_http.requestCount(feedPath), before + 1);
    QCOMPARE(shownTitles(), QStringList{QStringLiteral("Kalo 2.1")});
}

KALO_TEST_GUILESS_MAIN(BulletinFeedTest)
#include "tst_bulletinfeed_feed.moc"
