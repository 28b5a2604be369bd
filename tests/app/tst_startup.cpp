// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up as a whole, on the offscreen platform with a private home, settings file and
// session bus: the order of its steps, the addresses it uses, and how the document's precision
// and later preference changes reach the widget.
#include "Analytics.h"
#include "AppDelegate.h"
#include "BulletinFeed.h"
#include "CalcDoc.h"
#include "CalculatorView.h"
#include "DockModeController.h"
#include "EditorFonts.h"
#include "KaloWidget.h"
#include "MainSingleController.h"
#include "ServiceSettings.h"
#include "SingleCalculatorStorage.h"
#include "Updater.h"
#include "UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// Nothing listens here, so no step of the start-up reaches the network.
const QString unreachable = QStringLiteral("http://127.0.0.1:9/");

struct Home {
    Home()
    {
        qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    }
    std::unique_ptr<UserDefaults> defaults() const
    {
        auto defaults = std::make_unique<UserDefaults>(std::make_unique<QSettings>(
            dir.filePath(QStringLiteral("kalo2.conf")), QSettings::IniFormat));
        defaults->setObject(unreachable, ServiceSettings::noticeFeedURLKey);
        defaults->setObject(unreachable, ServiceSettings::appcastURLKey);
        return defaults;
    }
    QTemporaryDir dir;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<Home>(); }
    void cleanup() { m_home.reset(); }
    void stepsInOrder();
    void servicesUseTheirSettings();
    void addressDefaultsAreNeverWritten();
    void documentPrecisionWinsAtStartThenThePreference();
    void preferenceChangeAppliesTheDockFont();

private:
    std::unique_ptr<Home> m_home;
};

void TestStartup::stepsInOrder()
{
    AppDelegate delegate(m_home->defaults());
    QStringList steps;
    delegate.setStartupTrace([&steps](const QString& step) { steps << step; });
    delegate.applicationDidFinishLaunching();

    const QStringList expected = {
        QStringLiteral("noticeFeed"),
        QStringLiteral("moveToApplicationsFolder"),
        QStringLiteral("analytics"),
        QStringLiteral("registerDefaults"),
        QStringLiteral("mainSingleController"),
        QStringLiteral("initModeControllers"),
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

    QAction* check = nullptr;
    for (QAction* action : delegate.mainMenu()->actions()) {
        if (action->text() == QStringLiteral("Check for Updates"))
            check = action;
    }
    QVERIFY(check);
    QVERIFY(check->isEnabled());
    delegate.applicationWillTerminate();
}

void TestStartup::addressDefaultsAreNeverWritten()
{
    const QString site = QStringLiteral(KALO_TEST_WEB_SITE);
    {
        AppDelegate delegate(m_home->defaults());
        delegate.applicationDidFinishLaunching();
        QCOMPARE(ServiceSettings::helpURL(delegate.defaults()), QUrl(site + "/help2/"));
        QVERIFY(ServiceSettings::analyticsURL(delegate.defaults()).isEmpty());
        delegate.applicationWillTerminate();
    }
    QSettings stored(m_home->dir.filePath(QStringLiteral("kalo2.conf")), QSettings::IniFormat);
    for (const QString& key : {ServiceSettings::helpURLKey, ServiceSettings::analyticsURLKey,
                               ServiceSettings::analyticsSecretKey})
        QVERIFY2(!stored.contains(key), qPrintable(key));
    // What the user set stays as it was.
    QCOMPARE(stored.value(ServiceSettings::noticeFeedURLKey).toString(), unreachable);

    // The notice feed starts before the defaults are registered and still finds the site.
    const UserDefaults fresh(std::make_unique<QSettings>(
        m_home->dir.filePath(QStringLiteral("fresh.conf")), QSettings::IniFormat));
    QCOMPARE(ServiceSettings::noticeFeedURL(fresh), QUrl(site + "/files/kalo2.json"));
    QCOMPARE(ServiceSettings::appcastURL(fresh), QUrl(site + "/files/kalo2-appcast.json"));
}

void TestStartup::documentPrecisionWinsAtStartThenThePreference()
{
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
    QCOMPARE(widget->maximumFractionDigits(), 6);

    delegate.applicationWillTerminate();
    std::unique_ptr<CalcDoc> saved = SingleCalculatorStorage().loadCalcDoc();
    QVERIFY(saved);
    QCOMPARE(saved->maxFractionDigits(), 6);
}

void TestStartup::preferenceChangeAppliesTheDockFont()
{
    AppDelegate delegate(m_home->defaults());
    delegate.applicationDidFinishLaunching();
    CalculatorView* widget = delegate.dockController()->widget()->view();
    QCOMPARE(EditorFonts::fontSize(widget->font()), 18);

    // Written back as the preferences window writes fonts: no blank, whole points.
    delegate.defaults().setObject(QStringLiteral("Helvetica,24"), QStringLiteral("dockFont"));
    delegate.preferencesNotifier()->postPreferencesChanges();
    QCOMPARE(EditorFonts::fontSize(widget->font()), 24);
    delegate.applicationWillTerminate();
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
