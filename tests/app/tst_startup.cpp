// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up as a whole, on the offscreen platform with a private home, settings file and
// session bus: the order of its steps, the addresses it uses and the services it leaves off
// without them, Kalo Help, and how the document's precision and later preference changes reach
// the widget.
#include "Analytics.h"
#include "AppDelegate.h"
#include "BulletinFeed.h"
#include "CalcDoc.h"
#include "CalculatorView.h"
#include "DockModeController.h"
#include "EditorFonts.h"
#include "GuiTestMain.h"
#include "HelpWindow.h"
#include "KaloWidget.h"
#include "MainSingleController.h"
#include "ServiceSettings.h"
#include "SingleCalculatorStorage.h"
#include "TestHttpServer.h"
#include "TestNotificationServer.h"
#include "Updater.h"
#include "UserDefaults.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QNetworkProxy>
#include <QSettings>
#include <QTest>

#include <memory>

namespace
{

// Nothing listens here, so no step of the start-up reaches the network.
const QString unreachable = QStringLiteral("http://127.0.0.1:9/");
// Fixed when the test is built and possibly empty. The expected addresses are derived from it, so
// the same tests hold for builds with and without a site; the one test that needs a build without
// a site skips itself otherwise.
const QString site = QStringLiteral(KALO_TEST_WEB_SITE);

// Looks only at the menu's own entries, not into submenus, and compares the whole text, so a
// renamed entry is not found. Gives nullptr then.
QAction* menuAction(AppDelegate& delegate, const QString& text)
{
    for (QAction* action : delegate.mainMenu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// At file scope because a Qt message handler is a plain function pointer and can't capture a list
// of its own.
QStringList s_log;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_log << message;
}

// A home of the test's own, with the application's settings store in it.
struct Home : KaloTest::TemporaryHome {
    // The build's own addresses, none set in the settings.
    std::unique_ptr<UserDefaults> buildDefaults() const { return std::make_unique<UserDefaults>(); }
    // Both addresses are put over the build's, so the notice feed and the update check are
    // switched on but can't get an answer. The help and analytics addresses stay unset, which the
    // tests below rely on.
    std::unique_ptr<UserDefaults> defaults() const
    {
        auto defaults = buildDefaults();
        defaults->setObject(unreachable, ServiceSettings::noticeFeedURLKey);
        defaults->setObject(unreachable, ServiceSettings::appcastURLKey);
        return defaults;
    }
};

} // namespace

// Each test builds a fresh AppDelegate on the settings of its own home, runs the whole start-up
// in-process and then inspects the delegate. Settings, feeds and documents have to be in place
// before applicationDidFinishLaunching(), and each test that gets to its end calls
// applicationWillTerminate() while the home still exists. Web and file addresses that the
// application opens through QDesktopServices land in a list instead of the desktop. Qt Test runs
// private slots as tests, so the recording slot is public to be left out of them.
class TestStartup : public QObject
{
    Q_OBJECT
public slots:
    // Stands in for the desktop's handler of web and file addresses.
    void recordOpenedUrl(const QUrl& url) { m_opened << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stepsInOrder();
    void servicesUseTheirSettings();
    void unconfiguredBuildStartsNoService();
    void addressDefaultsAreNeverWritten();
    void noticesCarryKalosNameAndEntry();
    void helpOpensTheConfiguredAddressOrTheShippedPage_data();
    void helpOpensTheConfiguredAddressOrTheShippedPage();
    void documentPrecisionWinsAtStartThenThePreference();
    void preferenceChangeAppliesTheDockFont();

private:
    std::unique_ptr<Home> m_home;
    QList<QUrl> m_opened;
};

void TestStartup::initTestCase()
{
    // Keeps a proxy configured on the machine out of the way, so requests to the loopback address
    // are made directly.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Qt calls the slot by this name with the QUrl, so renaming recordOpenedUrl() means changing
    // the string too; the compiler won't notice a mismatch.
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "recordOpenedUrl");
}

void TestStartup::init()
{
    // The previous home is already gone, as cleanup() runs after failed tests too. Without that,
    // the new home would be built before the old one is destroyed.
    m_home = std::make_unique<Home>();
    m_opened.clear();
}

void TestStartup::cleanup()
{
    // The test function has returned by now, so its local AppDelegate is destroyed before the home
    // it stored its files in.
    m_home.reset();
}

void TestStartup::stepsInOrder()
{
    AppDelegate delegate(m_home->defaults());
    QStringList steps;
    // Set before the launch, as the steps are reported while it runs.
    delegate.setStartupTrace([&steps](const QString& step) { steps << step; });
    delegate.applicationDidFinishLaunching();

    // The whole list is compared, so a missing, added or swapped step fails. noticeFeed comes
    // ahead of registerDefaults, so the feed's address can't depend on registered defaults.
    const QStringList expected = {
        QStringLiteral("noticeFeed"),
        QStringLiteral("moveToApplicationsFolder"),
        QStringLiteral("analytics"),
        QStringLiteral("registerDefaults"),
        QStringLiteral("mainSingleController"),
        QStringLiteral("initModeControllers"),
        QStringLiteral("appearance"),
        QStringLiteral("startMode"),
        QStringLiteral("loadPreferences"),
        QStringLiteral("setWidget"),
        QStringLiteral("firstRun"),
        QStringLiteral("updater"),
    };
    QCOMPARE(steps, expected);
    QVERIFY(!delegate.defaults().boolForKey(QStringLiteral("firstRun")));
    delegate.applicationWillTerminate();
}

void TestStartup::servicesUseTheirSettings()
{
    AppDelegate delegate(m_home->defaults());
    delegate.applicationDidFinishLaunching();

    QVERIFY(delegate.notification());
    QCOMPARE(delegate.notification()->URL(), QUrl(unreachable));
    QCOMPARE(delegate.notification()->updateInterval(), 10800.0);
    // No analytics address in the settings: the client exists but sends nothing.
    QVERIFY(delegate.analytics());
    QVERIFY(!delegate.analytics()->isEnabled());
    QVERIFY(delegate.updater());
    QVERIFY(delegate.updater()->automaticallyChecksForUpdates());
    QVERIFY(delegate.updater()->automaticCheckTimer()->isActive());

    QAction* check = menuAction(delegate, QStringLiteral("Check for Updates"));
    // menuAction() may give nullptr; QVERIFY leaves the test here before the pointer is used.
    QVERIFY(check);
    QVERIFY(check->isVisible());
    QVERIFY(check->isEnabled());
    delegate.applicationWillTerminate();
}

// A build without a site contacts no one: no notice feed, no update check, no analytics, and
// the log says so once.
void TestStartup::unconfiguredBuildStartsNoService()
{
    if (!site.isEmpty())
        QSKIP("Built with a web site: its services are on");
    s_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    {
        // buildDefaults() and not defaults(), whose two addresses would turn the services on. The
        // inner block destroys the delegate while the recorder is still installed, so messages
        // from its shutdown are counted as well.
        AppDelegate delegate(m_home->buildDefaults());
        delegate.applicationDidFinishLaunching();
        QVERIFY(!delegate.notification());
        QVERIFY(!delegate.updater());
        QVERIFY(!delegate.analytics()->isEnabled());
        QVERIFY(!menuAction(delegate, QStringLiteral("Check for Updates"))->isVisible());
        delegate.applicationWillTerminate();
    }
    qInstallMessageHandler(previous);
    // Counts messages equal to this whole text: a second report gives 2, a changed wording 0, and
    // both fail.
    QCOMPARE(s_log.count(QStringLiteral("No address configured, so off: notice feed, update "
                                        "check, analytics; Kalo contacts no one")),
             1);
}

void TestStartup::addressDefaultsAreNeverWritten()
{
    // Each address on the site; none without one.
    const auto onSite = [](const QString& path) {
        // Path and site are simply joined and each path begins with a slash, so the site must not
        // end with one.
        return site.isEmpty() ? QUrl() : QUrl(site + path);
    };
    {
        // The block ends the delegate before the settings file is read, so whatever it stored has
        // been written by then.
        AppDelegate delegate(m_home->defaults());
        delegate.applicationDidFinishLaunching();
        QCOMPARE(ServiceSettings::helpURL(delegate.defaults()), onSite(u"/help2/"_qs));
        QVERIFY(ServiceSettings::analyticsURL(delegate.defaults()).isEmpty());
        delegate.applicationWillTerminate();
    }
    // Opened apart from the delegate, so it shows what is stored in the file and not the defaults
    // registered in memory.
    QSettings stored(m_home->settingsPath(), QSettings::IniFormat);
    for (const QString& key : {ServiceSettings::helpURLKey, ServiceSettings::analyticsURLKey,
                               ServiceSettings::analyticsSecretKey})
        QVERIFY2(!stored.contains(key), qPrintable(key));
    // What the user set stays as it was.
    QCOMPARE(stored.value(ServiceSettings::noticeFeedURLKey).toString(), unreachable);

    // The notice feed starts before the defaults are registered and still finds the site.
    const UserDefaults fresh(std::make_unique<QSettings>(m_home->path(QStringLiteral("fresh.conf")),
                                                         QSettings::IniFormat));
    // This settings file has been through no start-up, so nothing is registered for it and the
    // address has to come from the lookup itself.
    QCOMPARE(ServiceSettings::noticeFeedURL(fresh), onSite(u"/files/kalo2.json"_qs));
    QCOMPARE(ServiceSettings::appcastURL(fresh), onSite(u"/files/kalo2-appcast.json"_qs));
}

void TestStartup::noticesCarryKalosNameAndEntry()
{
    TestNotificationServer notifications;
    QVERIFY2(notifications.start(), "run this test under dbus-run-session");
    TestHttpServer http;
    // The feed and its address have to be ready before the launch, which requests it as one of its
    // first steps.
    http.setFeed(QStringLiteral("/feed"),
                 R"({"id": "n1", "title": "Kalo 2.1", "message": "Now with units.",
                     "active": true})");
    std::unique_ptr<UserDefaults> defaults = m_home->defaults();
    defaults->setObject(http.url(QStringLiteral("/feed")).toString(),
                        ServiceSettings::noticeFeedURLKey);

    AppDelegate delegate(std::move(defaults));
    delegate.applicationDidFinishLaunching();
    // The feed arrives over HTTP and the notice goes out over D-Bus, both while the event loop
    // runs. This keeps it running until one notice is in, for at most 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(notifications.received.size(), 1, 30000);
    const TestNotificationServer::Received& shown = notifications.received.first();
    QCOMPARE(shown.summary, QStringLiteral("Kalo 2.1"));
    QCOMPARE(shown.appName, QStringLiteral("Kalo"));
    QCOMPARE(shown.hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("com.quellmark.kalo2"));
    delegate.applicationWillTerminate();
}

void TestStartup::helpOpensTheConfiguredAddressOrTheShippedPage_data()
{
    QTest::addColumn<QString>("helpAddress");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a configured web page") << "https://help.example.org/kalo/" << true;
    QTest::newRow("none configured") << QString() << false;
    // A setting must not open a local file.
    QTest::newRow("a configured file") << "file:///etc/passwd" << false;
}

void TestStartup::helpOpensTheConfiguredAddressOrTheShippedPage()
{
    QFETCH(QString, helpAddress);
    QFETCH(bool, opened);
    AppDelegate delegate(m_home->defaults());
    delegate.defaults().setObject(helpAddress, ServiceSettings::helpURLKey);
    delegate.applicationDidFinishLaunching();
    // An expected message that never comes fails the test, so these lines also check that the
    // warnings appear. The file address must give both, first the refusal and then the unreadable
    // page; the empty address gives just the second, the web page neither.
    if (!helpAddress.isEmpty() && !opened)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Can't open the help page")));
    // This test program has no help pages beside it; the window says so.
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Can't read the help page")));

    delegate.helpClicked();
    // Together these demand exactly one outcome: the address went to the desktop and no window was
    // made, or the window exists and nothing was opened.
    QCOMPARE(m_opened, opened ? QList<QUrl>{QUrl(helpAddress)} : QList<QUrl>());
    QCOMPARE(delegate.helpWindow() != nullptr, !opened);
    if (!opened)
        QVERIFY(delegate.helpWindow()->isVisible());
    delegate.applicationWillTerminate();
}

void TestStartup::documentPrecisionWinsAtStartThenThePreference()
{
    // Three different values show where the widget's precision comes from: 4 from the stored
    // document, 2 from the settings at the start and 6 from the later change. The document must be
    // saved before the launch that loads it.
    CalcDoc stored;
    stored.setText(QStringLiteral("1/3\n"));
    stored.setMaxFractionDigits(4);
    QVERIFY(SingleCalculatorStorage().saveDoc(stored));

    AppDelegate delegate(m_home->defaults());
    delegate.defaults().setObject(false, QStringLiteral("firstRun"));
    delegate.defaults().setObject(2, QStringLiteral("maximumFractDigits"));
    delegate.applicationDidFinishLaunching();
    CalculatorView* widget = delegate.dockController()->widget()->view();
    QCOMPARE(widget->maximumFractionDigits(), 4);

    delegate.defaults().setObject(6, QStringLiteral("maximumFractDigits"));
    delegate.preferencesNotifier()->postPreferencesChanges();
    // Compared with no wait in between, so the change has to reach the widget within
    // postPreferencesChanges().
    QCOMPARE(widget->maximumFractionDigits(), 6);

    delegate.applicationWillTerminate();
    // Read back through a new storage object: the preference's 6 must have replaced the 4 in the
    // document on disk, not just in the widget.
    std::unique_ptr<CalcDoc> saved = SingleCalculatorStorage().loadCalcDoc();
    QVERIFY(saved);
    QCOMPARE(saved->maxFractionDigits(), 6);
}

void TestStartup::preferenceChangeAppliesTheDockFont()
{
    AppDelegate delegate(m_home->defaults());
    delegate.applicationDidFinishLaunching();
    CalculatorView* widget = delegate.dockController()->widget()->view();
    // The size with no dockFont set by the test. It differs from the 24 set below, so the second
    // comparison can't pass unless the change is applied.
    QCOMPARE(EditorFonts::fontSize(widget->font()), 18);

    // Written back as the preferences window writes fonts: no blank, whole points.
    delegate.defaults().setObject(QStringLiteral("Helvetica,24"), QStringLiteral("dockFont"));
    delegate.preferencesNotifier()->postPreferencesChanges();
    QCOMPARE(EditorFonts::fontSize(widget->font()), 24);
    delegate.applicationWillTerminate();
}

KALO_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
