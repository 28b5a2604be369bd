// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "UserNotificationCenter.h"

#include "TestNotificationServer.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{

// Answers as the application's delegate would and records what it was told.
class RecordingDelegate : public UserNotificationCenterDelegate
{
public:
    // Defaults to true, so a test's notification is shown unless the test sets this to false
    // first. init() brings the default back by assigning a fresh delegate.
    bool present = true;
    // Titles in the order of the questions. A declined notification is listed as well, since the
    // title is recorded before the answer is returned.
    QStringList asked;
    // Titles whose click or button press reached the delegate. It stays empty when the center
    // ignores an action.
    QStringList activated;

    bool shouldPresentNotification(UserNotificationCenter*,
                                   const UserNotification& notification) override
    {
        asked.append(notification.title);
        return present;
    }
    void didActivateNotification(UserNotificationCenter*,
                                 const UserNotification& notification) override
    {
        activated.append(notification.title);
    }
};

// Makes a notification whose body follows from its title: "Now" gets "Body of Now". The delivery
// date and the button title keep their defaults, and tests that need others set them on the
// returned value.
UserNotification notice(const QString& title)
{
    UserNotification notification;
    notification.title = title;
    notification.informativeText = QStringLiteral("Body of ") + title;
    notification.soundName = UserNotificationDefaultSoundName;
    return notification;
}

} // namespace

// Drives a real center over the session bus against a server owned by the test. Notifications go
// from the center to m_server, which records them and can send clicks and closings back. Bus
// traffic needs the event loop, so the tests wait with the QTRY macros where a message has to
// travel and check directly where the center must have acted within the call.
class UserNotificationCenterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void notifyCarriesTheNotification_data();
    void notifyCarriesTheNotification();
    void textsAreEscapedOnlyForMarkupServices_data();
    void textsAreEscapedOnlyForMarkupServices();
    void waitsForTheDeliveryDate();
    void removeAllWithdrawsWhatWaits();
    void delegateMayDecline();
    void clicksReachTheDelegate_data();
    void clicksReachTheDelegate();
    void closedNotificationIsForgotten();
    void missingServiceIsLoggedAndForgotten_data();
    void missingServiceIsLoggedAndForgotten();

private:
    TestNotificationServer m_server;
    // Outlives the center, which is given a plain pointer to it: members are destroyed in reverse
    // order, so m_center goes first.
    RecordingDelegate m_delegate;
    std::unique_ptr<UserNotificationCenter> m_center;
};

void UserNotificationCenterTest::initTestCase()
{
    // Failing rather than skipping: a skip would let CI pass without a real service.
    if (!m_server.start())
        QFAIL("Can't own org.freedesktop.Notifications: run this test under dbus-run-session");
}

// Runs before each data row too, so every row starts with an empty record, the full set of
// capabilities and a new center.
void UserNotificationCenterTest::init()
{
    // One test stops the server, so the bus name has to be taken again before the next row.
    m_server.start();
    m_server.received.clear();
    // The default is a service that can do everything the tests look at. The escaping test
    // replaces this list before it delivers.
    m_server.capabilities = {QStringLiteral("actions"), QStringLiteral("body"),
                             QStringLiteral("body-markup"), QStringLiteral("sound")};
    // Assigning a new value empties both lists and sets present back to true while the object's
    // address stays the same. No center exists at this point, as cleanup() has destroyed the
    // previous one.
    m_delegate = RecordingDelegate();
    m_center = std::make_unique<UserNotificationCenter>();
    m_center->setApplicationName(QStringLiteral("Kalo"));
    m_center->setDelegate(&m_delegate);
}

// Destroys the center after each row, so that waiting or delivered notifications of one row can't
// be seen in the next.
void UserNotificationCenterTest::cleanup()
{
    m_center.reset();
}

void UserNotificationCenterTest::notifyCarriesTheNotification_data()
{
    QTest::addColumn<QString>("buttonTitle");
    QTest::addColumn<QString>("shownButtonTitle");
    QTest::newRow("button titled by the notification")
        << QStringLiteral("Read more") << QStringLiteral("Read more");
    // An empty title makes the center fall back to "Show".
    QTest::newRow("default button title") << QString() << QStringLiteral("Show");
}

// Checks each argument of the call the service receives, not just the texts, since a wrong hint or
// action key would go unnoticed on the sender's side.
void UserNotificationCenterTest::notifyCarriesTheNotification()
{
    QFETCH(QString, buttonTitle);
    QFETCH(QString, shownButtonTitle);
    m_center->setDesktopEntry(QStringLiteral("com.quellmark.kalo2"));
    UserNotification notification = notice(QStringLiteral("Kalo 2.1"));
    notification.actionButtonTitle = buttonTitle;

    m_center->deliverNotification(notification);
    // The call crosses the bus, so the event loop must run before the server has it. The wait ends
    // as soon as the call arrives; 30 seconds is only the limit for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.received.size(), 1, 30000);

    const TestNotificationServer::Received& got = m_server.received.first();
    QCOMPARE(got.appName, QStringLiteral("Kalo"));
    // Zero asks the service for a new notification instead of replacing one already shown.
    QCOMPARE(got.replacesId, 0u);
    QCOMPARE(got.summary, QStringLiteral("Kalo 2.1"));
    QCOMPARE(got.body, QStringLiteral("Body of Kalo 2.1"));
    // The list alternates key and label. "default" stands for a click on the notification itself
    // and "show" for its button; both get the same label, so the second row expects "Show" twice.
    QCOMPARE(got.actions, (QStringList{QStringLiteral("default"), shownButtonTitle,
                                       QStringLiteral("show"), shownButtonTitle}));
    // The default sound set by notice() has to reach the service as a name from the sound theme.
    QCOMPARE(got.hints.value(QStringLiteral("sound-name")).toString(),
             QStringLiteral("message-new-instant"));
    QCOMPARE(got.hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("com.quellmark.kalo2"));
    // In the notification protocol -1 leaves the display time to the service.
    QCOMPARE(got.expireTimeout, -1);
    // The whole list is compared, so the delegate must have been asked exactly once.
    QCOMPARE(m_delegate.asked, QStringList{QStringLiteral("Kalo 2.1")});
}

void UserNotificationCenterTest::textsAreEscapedOnlyForMarkupServices_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    const QStringList plain{QStringLiteral("actions"), QStringLiteral("body")};
    // Differs from the plain list only by "body-markup", so that this capability alone decides
    // between the two rows.
    const QStringList markup = plain + QStringList{QStringLiteral("body-markup")};
    // Summary and body alike: no link, image or bold text from the network.
    QTest::newRow("markup service")
        << markup
        << QStringLiteral("&lt;b&gt;Title&lt;/b&gt; &lt;img src=&quot;file:///dev/zero&quot;&gt;")
        << QStringLiteral("5 &lt; 7 &amp; &lt;a href=&quot;file:///&quot;&gt;x&lt;/a&gt;");
    // Such a service shows the characters as they are, so the input must arrive unchanged.
    // Escaping here would put "&lt;" before the reader's eyes.
    QTest::newRow("plain-text service")
        << plain << QStringLiteral("<b>Title</b> <img src=\"file:///dev/zero\">")
        << QStringLiteral("5 < 7 & <a href=\"file:///\">x</a>");
}

// Delivers the same two texts in both rows and compares what arrives. For a markup service "5 < 7
// &" becomes "5 &lt; 7 &amp;", and quotation marks become "&quot;".
void UserNotificationCenterTest::textsAreEscapedOnlyForMarkupServices()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    // Replaces the full list from init() and has to come before the delivery, since the expected
    // texts depend on it.
    m_server.capabilities = capabilities;
    UserNotification notification =
        notice(QStringLiteral("<b>Title</b> <img src=\"file:///dev/zero\">"));
    // Overwrites the body notice() derived from the title, so that the ampersand is covered too.
    notification.informativeText = QStringLiteral("5 < 7 & <a href=\"file:///\">x</a>");

    m_center->deliverNotification(notification);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.received.size(), 1, 30000);
    QCOMPARE(m_server.received.first().summary, summary);
    QCOMPARE(m_server.received.first().body, body);
}

// Schedules a future notification and a past one, in that order, and expects them at the service
// in the order of their dates.
void UserNotificationCenterTest::waitsForTheDeliveryDate()
{
    UserNotification notification = notice(QStringLiteral("Later"));
    // Far enough ahead that the direct checks below run before it is due, and short enough to wait
    // for.
    notification.deliveryDate = QDateTime::currentDateTimeUtc().addMSecs(1500);
    m_center->scheduleNotification(notification);
    UserNotification past = notice(QStringLiteral("Past"));
    // A date already gone by is delivered within scheduleNotification() itself: it counts as
    // delivered below without the event loop having run.
    past.deliveryDate = QDateTime::currentDateTimeUtc().addDays(-1);
    m_center->scheduleNotification(past);

    // Checked before the event loop runs again: nothing can have been sent for "Later" yet.
    QCOMPARE(m_center->scheduledNotifications().size(), 1);
    QCOMPARE(m_center->scheduledNotifications().first().title, QStringLiteral("Later"));
    QCOMPARE(m_center->deliveredNotifications().size(), 1);
    QCOMPARE(m_center->deliveredNotifications().first().title, QStringLiteral("Past"));

    QTRY_COMPARE_WITH_TIMEOUT(m_server.received.size(), 2, 30000);
    QCOMPARE(m_server.received[0].summary, QStringLiteral("Past"));
    QCOMPARE(m_server.received[1].summary, QStringLiteral("Later"));
    // Guards against a timer that fires early: the server's time of receipt must not lie before
    // the date asked for.
    QVERIFY(m_server.received[1].receivedAt >= notification.deliveryDate);
    QVERIFY(m_center->scheduledNotifications().isEmpty());
}

void UserNotificationCenterTest::removeAllWithdrawsWhatWaits()
{
    UserNotification soon = notice(QStringLiteral("Soon"));
    soon.deliveryDate = QDateTime::currentDateTimeUtc().addMSecs(300);
    m_center->scheduleNotification(soon);
    m_center->removeAllScheduledNotifications();
    // Shows that the center still delivers after the removal, and gives the wait below something
    // to wait for.
    m_center->deliverNotification(notice(QStringLiteral("Now")));

    QTRY_COMPARE_WITH_TIMEOUT(m_server.received.size(), 1, 30000);
    // Past the withdrawn one's date, and still only the one delivered directly.
    QTest::qWait(600);
    QCOMPARE(m_server.received.size(), 1);
    QCOMPARE(m_server.received.first().summary, QStringLiteral("Now"));
}

// The delegate is asked within deliverNotification(), so both checks hold without running the
// event loop. A declined notification must not be listed as delivered either.
void UserNotificationCenterTest::delegateMayDecline()
{
    m_delegate.present = false;
    m_center->deliverNotification(notice(QStringLiteral("Declined")));
    QCOMPARE(m_delegate.asked, QStringList{QStringLiteral("Declined")});
    QVERIFY(m_center->deliveredNotifications().isEmpty());
}

void UserNotificationCenterTest::clicksReachTheDelegate_data()
{
    QTest::addColumn<QString>("actionKey");
    // False sends the action for an id that the center did not get from the service.
    QTest::addColumn<bool>("ours");
    QTest::addColumn<bool>("activates");
    QTest::newRow("click on the notification") << QStringLiteral("default") << true << true;
    QTest::newRow("click on the button") << QStringLiteral("show") << true << true;
    // The id is right but the key is neither "default" nor "show", so the delegate must hear
    // nothing.
    QTest::newRow("unknown action") << QStringLiteral("snooze") << true << false;
    QTest::newRow("another application's notification")
        << QStringLiteral("default") << false << false;
}

void UserNotificationCenterTest::clicksReachTheDelegate()
{
    QFETCH(QString, actionKey);
    QFETCH(bool, ours);
    QFETCH(bool, activates);
    QSignalSpy delivered(m_center.get(), &UserNotificationCenter::notificationDelivered);
    m_center->deliverNotification(notice(QStringLiteral("Clickable")));
    // Waits for the center's own signal rather than the server's record, because the service
    // assigns the id and a click is told apart by it.
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 30000);

    const uint id = m_server.received.first().id;
    // With id 3, the foreign row sends the action for 103. Only one notification has been
    // delivered so far, so the center can't own that id.
    m_server.invokeAction(ours ? id : id + 100, actionKey);
    // A notification of ours sent afterwards marks the point by which the signal has arrived.
    m_center->deliverNotification(notice(QStringLiteral("Marker")));
    // D-Bus keeps the order of messages from one sender, so the action has arrived before the
    // reply for "Marker". Without this wait the rows that expect no activation would pass simply
    // by looking too early.
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, 30000);

    // "Marker" itself is not clicked, so at most the first title may appear.
    QCOMPARE(m_delegate.activated,
             activates ? QStringList{QStringLiteral("Clickable")} : QStringList());
}

void UserNotificationCenterTest::closedNotificationIsForgotten()
{
    QSignalSpy delivered(m_center.get(), &UserNotificationCenter::notificationDelivered);
    m_center->deliverNotification(notice(QStringLiteral("Closed")));
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 30000);
    const uint id = m_server.received.first().id;

    m_server.closeNotification(id);
    // The closing travels over the bus as well. Only when the center has dropped the notification
    // does a click on the same id test anything.
    QTRY_VERIFY_WITH_TIMEOUT(m_center->deliveredNotifications().isEmpty(), 30000);
    // A service may reuse the id for someone else's notification: a click on it is not ours.
    m_server.invokeAction(id, QStringLiteral("default"));
    m_center->deliverNotification(notice(QStringLiteral("Marker")));
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, 30000);
    // Meaningful only after the second delivery, which shows that the earlier click has already
    // come through.
    QVERIFY(m_delegate.activated.isEmpty());
}

void UserNotificationCenterTest::missingServiceIsLoggedAndForgotten_data()
{
    // False gives the center a connection that was never made, true a working bus on which nobody
    // owns the notification name.
    QTest::addColumn<bool>("bus");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no notification service")
        << true
        << QStringLiteral("Can't show notification: org.freedesktop.DBus.Error.ServiceUnknown");
    QTest::newRow("no session bus")
        << false
        << QStringLiteral("Can't show notification: org.freedesktop.DBus.Error.Disconnected");
}

void UserNotificationCenterTest::missingServiceIsLoggedAndForgotten()
{
    QFETCH(bool, bus);
    QFETCH(QString, warning);
    // Gives up the bus name that init() took, so that the call finds no receiver.
    m_server.stop();
    if (!bus) {
        // The socket path doesn't exist, which yields a disconnected connection object without
        // touching the real session bus.
        const QDBusConnection nowhere = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/kalo-test-bus"), QStringLiteral("nowhere"));
        QVERIFY(!nowhere.isConnected());
        // Takes the place of the center from init(). The new one has neither an application name
        // nor a delegate, so it delivers without asking anyone.
        m_center = std::make_unique<UserNotificationCenter>(nowhere);
    }
    // Must be registered before the delivery. The text has to match exactly, and QTest fails the
    // test if the warning doesn't come.
    QTest::ignoreMessage(QtWarningMsg, qUtf8Printable(warning));
    m_center->deliverNotification(notice(QStringLiteral("Nobody listens")));
    // The notification counts as delivered until the error comes back through the event loop, also
    // without a bus; then it must disappear from the list.
    QCOMPARE(m_center->deliveredNotifications().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_center->deliveredNotifications().isEmpty(), 30000);
}

KALO_TEST_GUILESS_MAIN(UserNotificationCenterTest)
#include "tst_bulletinfeed_usernotificationcenter.moc"
