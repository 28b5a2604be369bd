// SPDX-License-Identifier: GPL-3.0-or-later
// The two modes with the real kalo on an X server of its own, a real tray host (trayer) and a
// private session bus: menu-bar mode at start, the panel under the icon, the switch to dock mode
// and back with the typed text carried over, one running Kalo, and dock mode where there is no
// tray.
#include "GuiTestMain.h"
#include "KaloInstance.h"
#include "KaloProcess.h"

#include <QDBusConnection>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace KaloProcessSupport;

namespace
{

// Two clicks on the icon closer than this make a double click, which toggles nothing.
constexpr int apartFromDoubleClick = 1000;
constexpr QSize panelSize(460, 430); // the content and the arrow's strip above it
constexpr QSize dockWindowSize(462, 426);
// The dock-mode button in the panel: the content's (8, 394, 18, 18) under the arrow's strip.
constexpr QPoint dockModeButton(8 + 9, 10 + 394 + 9);
// The up-arrow at the right end of the dock window's title bar.
constexpr QPoint menuBarModeButton(462 - 1 - 10 - 7, 1 + 4 + 7);

// The tray icon: a small window that the tray holds.
QString trayIcon(qint64 pid)
{
    for (const QString& window : kaloWindows(pid))
        if (windowFrame(window).width() <= 32)
            return window;
    return QString();
}

// The screen's windows from the bottom of the stack to the top.
QList<qulonglong> stackingOrder()
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-root"), QStringLiteral("-children")});
    xwininfo.waitForFinished(patience);
    QList<qulonglong> order;
    for (const QByteArray& line : xwininfo.readAllStandardOutput().split('\n'))
        if (line.trimmed().startsWith("0x"))
            order.prepend(line.trimmed().split(' ').first().toULongLong(nullptr, 16));
    return order; // xwininfo lists the top first
}

bool isAbove(const QString& window, const QString& other)
{
    const QList<qulonglong> order = stackingOrder();
    return order.indexOf(window.toULongLong()) > order.indexOf(other.toULongLong());
}

qint64 pidOfWindow(const QString& window)
{
    return xdotool({QStringLiteral("getwindowpid"), window}).toLongLong();
}

// The visible window of the process with that title, when there is one.
QString windowTitled(const QString& title, qint64 pid)
{
    for (const QString& window : kaloWindows(pid))
        if (xdotool({QStringLiteral("getwindowname"), window}) == title)
            return window;
    return QString();
}

// A system tray at the top right corner of the screen, as many desktops have.
class TrayHost
{
public:
    // It owns the tray selection before it shows its panel.
    bool start()
    {
        return m_trayer.start([] {
            return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--class"), QStringLiteral("^trayer$")})
                        .isEmpty();
        });
    }

private:
    DesktopService m_trayer{
        QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
         QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
         QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
         QStringLiteral("true"), QStringLiteral("--transparent"), QStringLiteral("false")}};
};

} // namespace

class TestModesEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void switchBothWaysKeepsTheText();
    void secondLaunchBringsTheFirstForward_data();
    void secondLaunchBringsTheFirstForward();
    void withoutTrayStartsInDockMode();
    void closingPreferencesLeavesTheIconInTheTray();

private:
    void chooseMenuBarMode(bool menuBarMode);
    QString setting(const QString& key) const;
    bool kaloRuns() const;
    // Ends a Kalo that this test did not start itself and waits until it is gone.
    bool endDetached(qint64 pid);

    std::unique_ptr<KaloHome> m_home;
    QList<qint64> m_detached;
};

void TestModesEndToEnd::init()
{
    m_home = std::make_unique<KaloHome>();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestModesEndToEnd::cleanup()
{
    for (qint64 pid : std::as_const(m_detached))
        ::kill(pid_t(pid), SIGKILL);
    m_detached.clear();
    QTRY_VERIFY_WITH_TIMEOUT(!kaloRuns(), patience);
    m_home.reset();
}

void TestModesEndToEnd::chooseMenuBarMode(bool menuBarMode)
{
    QFile settings(m_home->settingsPath());
    QVERIFY(settings.open(QIODevice::Append));
    settings.write(menuBarMode ? "menuBarMode=true\n" : "menuBarMode=false\n");
}

QString TestModesEndToEnd::setting(const QString& key) const
{
    return QSettings(m_home->settingsPath(), QSettings::IniFormat).value(key).toString();
}

bool TestModesEndToEnd::kaloRuns() const
{
    return KaloInstance::isRunning(QDBusConnection::sessionBus(),
                                   m_home->path("runtime") +
                                       QStringLiteral("/com.quellmark.kalo2.lock"));
}

bool TestModesEndToEnd::endDetached(qint64 pid)
{
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return false;
    // Not our child, so not ours to wait for: the lock goes when it ends.
    QElapsedTimer waited;
    waited.start();
    while (kaloRuns() && waited.elapsed() < patience)
        QTest::qWait(100);
    m_detached.removeAll(pid);
    return !kaloRuns();
}

void TestModesEndToEnd::switchBothWaysKeepsTheText()
{
    TrayHost tray;
    QVERIFY(tray.start());
    chooseMenuBarMode(true);
    const QString typed = QStringLiteral("rent 400 + 25\nfood 12 + 3");

    KaloProcess first(*m_home);
    QVERIFY(first.start());
    const qint64 firstPid = first.process().processId();
    // The panel opens at the start, under the icon in the tray at the top right corner.
    QString panel = waitForWindowOfSize(panelSize, firstPid);
    QVERIFY(!panel.isEmpty());
    const QString icon = trayIcon(firstPid);
    QVERIFY(!icon.isEmpty());
    const QRect iconFrame = windowFrame(icon);
    QVERIFY2(iconFrame.top() < 24 && iconFrame.right() > 1400, qPrintable(icon));
    QRect panelFrame = windowFrame(panel);
    QCOMPARE(panelFrame.top(), iconFrame.bottom() + 1 + 5);
    QVERIFY(panelFrame.left() < iconFrame.center().x() && iconFrame.center().x() < 1440);
    QCOMPARE(panelFrame.right(), 1439); // kept on the screen, extending to the left
    // No ordinary window: nothing else of Kalo is on the screen.
    QCOMPARE(kaloWindows(firstPid).size(), 2);

    // A click on the icon hides the panel, the next one shows it again.
    clickWindow(icon, QPoint(11, 11));
    QTRY_VERIFY_WITH_TIMEOUT(windowOfSize(panelSize, firstPid).isEmpty(), patience);
    QTest::qWait(apartFromDoubleClick);
    clickWindow(icon, QPoint(11, 11));
    panel = waitForWindowOfSize(panelSize, firstPid);
    QVERIFY(!panel.isEmpty());
    QCOMPARE(windowFrame(panel), panelFrame);

    // Kalo run with --hotkey, as a keyboard shortcut of the desktop's own runs it, is the
    // global key: it hides the panel, and shows it again.
    const auto runAsShortcut = [&] {
        QProcess shortcut;
        shortcut.setProcessEnvironment(m_home->environment());
        shortcut.start(QStringLiteral(KALO_PATH), {QStringLiteral("--hotkey")});
        return shortcut.waitForFinished(patience) && shortcut.exitCode() == 0;
    };
    QVERIFY(runAsShortcut());
    QTRY_VERIFY_WITH_TIMEOUT(windowOfSize(panelSize, firstPid).isEmpty(), patience);
    QVERIFY(runAsShortcut());
    panel = waitForWindowOfSize(panelSize, firstPid);
    QVERIFY(!panel.isEmpty());

    typeInto(panel, typed);
    const QString copied = QStringLiteral("rent 400 + 25\t= 425\nfood 12 + 3\t= 15\n");
    QCOMPARE(textOf(panel), copied);
    QTest::qWait(500); // only for the picture: results arrive after the first paint
    saveScreen(QStringLiteral("kalo-menubar-panel.png"));

    // To dock mode through the panel's button: this process saves and ends, a new one starts.
    clickWindow(panel, dockModeButton);
    QVERIFY(first.finishesNormally());
    QCOMPARE(m_home->storedText(), std::optional<QString>(typed));
    QCOMPARE(setting(QStringLiteral("menuBarMode")), QStringLiteral("false"));
    const QString dockWindow = waitForWindowOfSize(dockWindowSize);
    QVERIFY(!dockWindow.isEmpty());
    const qint64 dockPid = pidOfWindow(dockWindow);
    m_detached.append(dockPid);
    QVERIFY(dockPid != firstPid);
    QCOMPARE(kaloWindows(dockPid).size(), 1);
    QCOMPARE(textOf(dockWindow), copied);
    saveScreen(QStringLiteral("kalo-after-switch-to-dock.png"));

    // And back through the dock window's up-arrow, with a line added on the way.
    const QString more = QStringLiteral("\nsum 1 + 1");
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")});
    typeInto(dockWindow, more);
    const QString copiedMore = copied + QStringLiteral("sum 1 + 1\t= 2\n");
    QCOMPARE(textOf(dockWindow), copiedMore);
    clickWindow(dockWindow, menuBarModeButton);
    QTRY_VERIFY_WITH_TIMEOUT(kaloWindows(dockPid).isEmpty(), patience);
    const QString panelAgain = waitForWindowOfSize(panelSize);
    QVERIFY(!panelAgain.isEmpty());
    const qint64 menuBarPid = pidOfWindow(panelAgain);
    m_detached.append(menuBarPid);
    QVERIFY(menuBarPid != dockPid);
    QCOMPARE(setting(QStringLiteral("menuBarMode")), QStringLiteral("true"));
    QCOMPARE(textOf(panelAgain), copiedMore);

    QVERIFY(endDetached(menuBarPid));
    QCOMPARE(m_home->storedText(), std::optional<QString>(typed + more));
}

void TestModesEndToEnd::secondLaunchBringsTheFirstForward_data()
{
    QTest::addColumn<bool>("menuBarMode");
    // Started with --hotkey, as a keyboard shortcut of the desktop's own (GNOME's) runs it: the
    // global key, which shows the hidden panel and brings the dock window forward.
    QTest::addColumn<bool>("asHotKey");
    QTest::newRow("dock mode") << false << false;
    QTest::newRow("menu-bar mode") << true << false;
    QTest::newRow("dock mode, as the global key") << false << true;
    QTest::newRow("menu-bar mode, as the global key") << true << true;
}

void TestModesEndToEnd::secondLaunchBringsTheFirstForward()
{
    QFETCH(bool, menuBarMode);
    QFETCH(bool, asHotKey);
    TrayHost tray;
    QVERIFY(tray.start());
    chooseMenuBarMode(menuBarMode);
    KaloProcess first(*m_home);
    QVERIFY(first.start());
    const qint64 firstPid = first.process().processId();
    const QSize size = menuBarMode ? panelSize : dockWindowSize;
    QString window = waitForWindowOfSize(size, firstPid);
    QVERIFY(!window.isEmpty());
    typeInto(window, QStringLiteral("7 + 8"));
    QCOMPARE(textOf(window), QStringLiteral("7 + 8\t= 15\n"));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")});

    // Out of sight: the panel hidden by a click on the icon; the dock window under another
    // (the tray's; without a window manager no program can take the keyboard back from a
    // later focus change, so the stacking shows what was brought forward).
    const QString trayPanel = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--class"), QStringLiteral("^trayer$")})
                                  .section(QLatin1Char('\n'), 0, 0);
    if (menuBarMode) {
        clickWindow(trayIcon(firstPid), QPoint(11, 11));
        QTRY_VERIFY_WITH_TIMEOUT(windowOfSize(panelSize, firstPid).isEmpty(), patience);
    } else {
        xdotool({QStringLiteral("windowraise"), trayPanel});
        QTRY_VERIFY_WITH_TIMEOUT(!isAbove(window, trayPanel), patience);
    }

    QProcess second;
    second.setProcessEnvironment(m_home->environment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(KALO_PATH),
                 asHotKey ? QStringList{QStringLiteral("--hotkey")} : QStringList());
    QVERIFY(second.waitForFinished(patience));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    if (menuBarMode) {
        // A panel is made afresh each time it shows.
        window = waitForWindowOfSize(panelSize, firstPid);
        QVERIFY(!window.isEmpty());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(isAbove(window, trayPanel), patience);
    }
    // The first one goes on with its document; the second never touched it.
    QCOMPARE(first.process().state(), QProcess::Running);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")});
    typeInto(window, QStringLiteral("1"));
    QCOMPARE(textOf(window), QStringLiteral("7 + 81\t= 88\n"));
    QVERIFY(first.signal(SIGTERM));
    QVERIFY(first.finishesNormally());
    QCOMPARE(m_home->storedText(), std::optional<QString>(QStringLiteral("7 + 81")));
}

void TestModesEndToEnd::withoutTrayStartsInDockMode()
{
    chooseMenuBarMode(true);
    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    QCOMPARE(kalo.windowFrame().size(), dockWindowSize);
    // The up-arrow cannot leave for a mode that could not show.
    kalo.click(menuBarModeButton);
    kalo.type(QStringLiteral("2 + 2"));
    // The selected digit comes with its line's result, as every copy from a calculating line.
    QVERIFY(kalo.selectCharacterBeforeCursor(QStringLiteral("2\t= 4\n")));
    QCOMPARE(kalo.process().state(), QProcess::Running);
    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
    const QString log = kalo.standardError();
    QCOMPARE(log.count(QStringLiteral("no system tray")), 2);
    QVERIFY2(log.contains(QStringLiteral("starting in dock mode this time")), qPrintable(log));
    // The choice stays for a desktop that has a tray.
    QCOMPARE(setting(QStringLiteral("menuBarMode")), QStringLiteral("true"));
    QCOMPARE(m_home->storedText(), std::optional<QString>(QStringLiteral("2 + 2")));
}

void TestModesEndToEnd::closingPreferencesLeavesTheIconInTheTray()
{
    TrayHost tray;
    QVERIFY(tray.start());
    chooseMenuBarMode(true);
    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    const qint64 pid = kalo.process().processId();
    const QString panel = waitForWindowOfSize(panelSize, pid);
    QVERIFY(!panel.isEmpty());
    focusWindow(panel);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+comma")});
    const QString preferencesTitle = QStringLiteral("Preferences — Kalo");
    QTRY_VERIFY_WITH_TIMEOUT(!windowTitled(preferencesTitle, pid).isEmpty(), patience);
    const QString preferences = windowTitled(preferencesTitle, pid);
    // The panel goes away as it does when the user turns to another window; the icon is the
    // only other thing of Kalo's on the screen.
    clickWindow(trayIcon(pid), QPoint(11, 11));
    QTRY_VERIFY_WITH_TIMEOUT(windowOfSize(panelSize, pid).isEmpty(), patience);

    focusWindow(preferences);
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(windowTitled(preferencesTitle, pid).isEmpty(), patience);
    QTest::qWait(1000); // an ending would have begun by now
    QCOMPARE(kalo.process().state(), QProcess::Running);
    QVERIFY(!trayIcon(pid).isEmpty());
    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
}

KALO_TEST_MAIN(TestModesEndToEnd)
#include "tst_modes_endtoend.moc"
