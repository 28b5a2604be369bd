// SPDX-License-Identifier: GPL-3.0-or-later
// The real kalo on an X server of its own beside a settings portal of ours on the private
// session bus: it starts in the appearance the portal asks for, follows the portal while it
// runs, and a choice in the settings wins over the portal.
#include "GuiTestMain.h"
#include "KaloPalette.h"
#include "KaloProcess.h"
#include "SettingsPortalStandIn.h"

#include <QScreen>
#include <QSettings>
#include <QTest>

using namespace KaloProcessSupport;

namespace
{

// The colour of the calculator's ground, well inside the window and away from any text.
QColor groundOf(const KaloProcess& kalo)
{
    const QImage window =
        QGuiApplication::primaryScreen()->grabWindow(WId(kalo.windowId().toULongLong())).toImage();
    return window.isNull() ? QColor() : QColor(window.pixel(window.width() / 2, 30));
}

QColor background(KaloPalette::Appearance appearance)
{
    return KaloPalette::color(KaloPalette::TextBackground, appearance);
}

} // namespace

class TestAppearanceEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void followsThePortal();
    void settingWinsOverThePortal();
};

void TestAppearanceEndToEnd::followsThePortal()
{
    SettingsPortalStandIn portal;
    portal.setValue(QVariant::fromValue(1u));
    QVERIFY(portal.start());
    KaloHome home;
    KaloProcess kalo(home);
    QVERIFY(kalo.start());
    QTRY_COMPARE_WITH_TIMEOUT(groundOf(kalo), background(KaloPalette::Dark), patience);
    // Lines with results, for the screenshots to show.
    kalo.type(QStringLiteral("rent: 1200\n2 * 21"));
    QTest::qWait(500);
    saveScreen(QStringLiteral("kalo-endtoend-dark.png"));

    portal.changeColorScheme(2);
    QTRY_COMPARE_WITH_TIMEOUT(groundOf(kalo), background(KaloPalette::Light), patience);
    saveScreen(QStringLiteral("kalo-endtoend-light.png"));
    portal.changeColorScheme(1);
    QTRY_COMPARE_WITH_TIMEOUT(groundOf(kalo), background(KaloPalette::Dark), patience);
    // No preference: the desktop's palette, light on this X server, decides.
    portal.changeColorScheme(0);
    QTRY_COMPARE_WITH_TIMEOUT(groundOf(kalo), background(KaloPalette::Light), patience);

    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
    // The choice stays the desktop's: nothing was written.
    QSettings settings(home.settingsPath(), QSettings::IniFormat);
    QVERIFY(!settings.contains(QStringLiteral("appearance")));
}

void TestAppearanceEndToEnd::settingWinsOverThePortal()
{
    SettingsPortalStandIn portal;
    portal.setValue(QVariant::fromValue(1u));
    QVERIFY(portal.start());
    KaloHome home;
    {
        QSettings settings(home.settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("appearance"), QStringLiteral("light"));
    }
    KaloProcess kalo(home);
    QVERIFY(kalo.start());
    QTRY_COMPARE_WITH_TIMEOUT(groundOf(kalo), background(KaloPalette::Light), patience);
    portal.changeColorScheme(2);
    portal.changeColorScheme(1);
    // Nothing to wait for when nothing changes: a second is ample for a portal's word to
    // arrive, and a slower machine could only make this pass when it should not.
    QTest::qWait(1000);
    QCOMPARE(groundOf(kalo), background(KaloPalette::Light));
    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
}

KALO_TEST_MAIN(TestAppearanceEndToEnd)
#include "tst_appearance_endtoend.moc"
