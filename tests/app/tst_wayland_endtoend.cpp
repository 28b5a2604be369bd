// SPDX-License-Identifier: GPL-3.0-or-later
// Kalo on a Wayland session: the real kalo in a headless weston, with the desktop portal's
// global shortcuts from a stand-in of our own on the private session bus. Kalo connects as a
// native Wayland client, its window shows, it binds its key through the portal, and the
// portal's Activated brings it forward with the desktop's token. A window there never learns
// its place, so the place saved on X11 stays.
#include "GlobalShortcutsPortalStandIn.h"
#include "GuiTestMain.h"
#include "KaloProcess.h"
#include "Weston.h"

#include <QDBusConnection>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace KaloProcessSupport;

namespace
{

// The share of pixels that differ between two pictures of the same size.
double changedShare(const QImage& before, const QImage& after)
{
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size() || a.isNull())
        return 0;
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return double(changed) / (double(a.width()) * a.height());
}

} // namespace

class TestWaylandEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void kaloIsAWaylandClientAndItsKeyComesFromThePortal();
};

void TestWaylandEndToEnd::kaloIsAWaylandClientAndItsKeyComesFromThePortal()
{
    KaloHome home;
    {
        QFile settings(home.settingsPath());
        QVERIFY(settings.open(QIODevice::Append));
        // Where the window stood on an X11 session.
        settings.write("hotkey=Ctrl+Alt+K\nmainwindow=310 220 500 420\n");
    }
    GlobalShortcutsPortalStandIn portal(QDBusConnection::sessionBus());
    QVERIFY(portal.start());
    Weston weston(home, Weston::Headless, QStringLiteral("kalo-test-wayland"));
    QVERIFY2(weston.start(), qPrintable(weston.log()));
    const QImage empty = weston.screenshot();
    QVERIFY(!empty.isNull());

    QProcess kalo;
    QProcessEnvironment environment = weston.clientEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("kalo.activation.debug=true"));
    kalo.setProcessEnvironment(environment);
    kalo.setProcessChannelMode(QProcess::SeparateChannels);
    kalo.start(QStringLiteral(KALO_PATH), {});
    QVERIFY(kalo.waitForStarted(patience));
    const auto stopKalo = qScopeGuard([&kalo] {
        if (kalo.state() == QProcess::NotRunning)
            return;
        kalo.terminate();
        if (!kalo.waitForFinished(patience))
            kalo.kill();
    });
    QString errors;
    const auto readErrors = [&] {
        errors += QString::fromUtf8(kalo.readAllStandardError());
        return errors;
    };

    // A native client: its window is an xdg toplevel of the compositor, not an XWayland one.
    const QRegularExpression toplevel(
        QStringLiteral(R"(client (0x[0-9a-f]+) rq xdg_toplevel@\d+\.set_title\("Kalo"\))"));
    QTRY_VERIFY_WITH_TIMEOUT(toplevel.match(weston.log()).hasMatch(), patience);
    const QString client = toplevel.match(weston.log()).captured(1);
    QVERIFY(weston.log().contains(QStringLiteral("client %1 rq xdg_toplevel@").arg(client)));
    QVERIFY(weston.log().contains(QStringLiteral(R"(set_app_id("com.quellmark.kalo2"))")));

    // And it shows: a good part of the screen is Kalo's.
    QImage shown;
    QTRY_VERIFY_WITH_TIMEOUT((shown = weston.screenshot(), changedShare(empty, shown) > 0.05),
                             patience);
    shown.save(QDir::temp().filePath(QStringLiteral("kalo-wayland.png")));

    // The key, bound through the portal with the recorded combination as the trigger.
    QTRY_VERIFY_WITH_TIMEOUT(
        portal.openSessions().size() == 1 && portal.openSessions().first().bound, patience);
    const GlobalShortcutsPortalStandIn::Session session = portal.openSessions().first();
    QCOMPARE(portal.preferredTrigger(session), QStringLiteral("CTRL+ALT+K"));
    QVERIFY2(!readErrors().contains(QLatin1String("offers no global keys")), qPrintable(errors));

    // Pressed on the desktop: Kalo comes forward with the token the desktop handed it.
    portal.press(session, session.bound->first().first,
                 {{QStringLiteral("activation_token"), QStringLiteral("weston-token-1")}});
    QTRY_VERIFY2_WITH_TIMEOUT(
        readErrors().contains(QLatin1String("Coming forward with the desktop's activation token")),
        qPrintable(errors), patience);
    QCOMPARE(kalo.state(), QProcess::Running);
    // Its window still shows: the key never hides the dock window.
    QVERIFY(changedShare(empty, weston.screenshot()) > 0.05);

    // Quit as the session's end asks it to: the size is saved, the place from X11 kept.
    kalo.terminate();
    QVERIFY(kalo.waitForFinished(patience));
    QSettings settings(home.settingsPath(), QSettings::IniFormat);
    QVERIFY2(settings.value(QStringLiteral("mainwindow")).toString().startsWith(u"310 220 "),
             qPrintable(settings.value(QStringLiteral("mainwindow")).toString()));
}

KALO_TEST_MAIN(TestWaylandEndToEnd)
#include "tst_wayland_endtoend.moc"
