// SPDX-License-Identifier: GPL-3.0-or-later
// The title bar's menu on Wayland: Kalo's dock window as a native client of a weston that runs
// in a window of the test's X server (so that a click made with xdotool reaches the compositor
// as a person's would), under weston's kiosk shell, which puts the window at the output's
// corner. The click on the menu button opens the menu as a popup of Kalo's window, anchored
// under the button, never as a window of its own that the compositor places where it likes.
#include "GuiTestMain.h"
#include "KaloProcess.h"
#include "Weston.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace KaloProcessSupport;

class TestWaylandMenuEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void menuDropsFromItsButton();
};

void TestWaylandMenuEndToEnd::menuDropsFromItsButton()
{
    KaloHome home;
    Weston weston(home, Weston::InsideX, QStringLiteral("kalo-test-wayland-menu"));
    QVERIFY2(weston.start(), qPrintable(weston.log()));

    QProcess client;
    client.setProcessEnvironment(weston.clientEnvironment());
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QStringLiteral(KALO_MENU_CLIENT), {});
    QVERIFY(client.waitForStarted(patience));
    const auto stop = qScopeGuard([&client] {
        client.kill();
        client.waitForFinished(patience);
    });
    QString said;
    const QRegularExpression place(QStringLiteral(R"(button (\d+),(\d+) under (\d+),(\d+))"));
    QTRY_VERIFY_WITH_TIMEOUT(place.match(said += QString::fromUtf8(client.readAll())).hasMatch(),
                             patience);
    const QRegularExpressionMatch where = place.match(said);
    const QPoint button(where.captured(1).toInt(), where.captured(2).toInt());
    const QPoint under(where.captured(3).toInt(), where.captured(4).toInt());

    // The kiosk shell puts the window at the output's corner: the button is where it says.
    clickWindow(weston.window(), button);
    const QRegularExpression popup(QStringLiteral(
        R"(rq xdg_surface@\d+\.get_popup\(new id xdg_popup@\d+, xdg_surface@(\d+), xdg_positioner@(\d+)\))"));
    QTRY_VERIFY_WITH_TIMEOUT(popup.match(weston.log()).hasMatch(), patience);
    const QString log = weston.log();
    const QRegularExpressionMatch opened = popup.match(log);
    // A popup of the dock window, the one toplevel of the client.
    const QRegularExpression toplevel(
        QStringLiteral(R"(rq xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@\d+\))"));
    QCOMPARE(toplevel.match(log).captured(1), opened.captured(1));
    QCOMPARE(log.count(QStringLiteral(".get_toplevel(")), 1);
    // Anchored right under the button; where the output ends the menu moves left, never up.
    const QString positioner = opened.captured(2);
    const QRegularExpression anchor(
        QStringLiteral(R"(rq xdg_positioner@%1\.set_anchor_rect\((-?\d+), (-?\d+), 1, 1\))")
            .arg(positioner));
    const QRegularExpression size(
        QStringLiteral(R"(rq xdg_positioner@%1\.set_size\((\d+), (\d+)\))").arg(positioner));
    const QRegularExpressionMatch anchored = anchor.match(log);
    const QRegularExpressionMatch sized = size.match(log);
    QVERIFY(anchored.hasMatch() && sized.hasMatch());
    const int x = anchored.captured(1).toInt();
    QCOMPARE(anchored.captured(2).toInt(), under.y());
    QVERIFY2(x <= under.x() && x + sized.captured(1).toInt() >= under.x(),
             qPrintable(QStringLiteral("menu at %1 for %2").arg(x).arg(under.x())));
    saveScreen(QStringLiteral("kalo-wayland-menu.png"));
}

KALO_TEST_MAIN(TestWaylandMenuEndToEnd)
#include "tst_wayland_menu_endtoend.moc"
