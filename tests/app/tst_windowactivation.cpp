// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing a window forward with the desktop's token: on Wayland the token is in the
// environment only while the window is shown, where Qt looks for it, and never afterwards, so
// that no program Kalo starts inherits it; the X11 startup id names the user's time.
#include "GuiTestMain.h"
#include "WindowActivation.h"

#include <QTest>
#include <QWidget>

class TestWindowActivation : public QObject
{
    Q_OBJECT
private slots:
    void waylandTokenOnlyWhileShowing_data();
    void waylandTokenOnlyWhileShowing();
    void timeOfAStartupId_data();
    void timeOfAStartupId();
};

void TestWindowActivation::waylandTokenOnlyWhileShowing_data()
{
    QTest::addColumn<bool>("hides");
    QTest::newRow("the window shows") << false;
    // The key that closes the panel: nothing shows, and the token goes all the same.
    QTest::newRow("the window hides") << true;
}

void TestWindowActivation::waylandTokenOnlyWhileShowing()
{
    QFETCH(bool, hides);
    qunsetenv("XDG_ACTIVATION_TOKEN");
    QWidget window;
    QByteArray seen;
    WindowActivation::bringForward(
        ActivationToken(QStringLiteral("token-17"), QString()),
        [&]() -> QWidget* {
            seen = qgetenv("XDG_ACTIVATION_TOKEN");
            if (hides)
                return nullptr;
            window.show();
            return &window;
        },
        WindowSystem::Kind::Wayland);
    QCOMPARE(seen, QByteArray("token-17"));
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
}

void TestWindowActivation::timeOfAStartupId_data()
{
    QTest::addColumn<QString>("startupId");
    QTest::addColumn<qint64>("time");
    QTest::newRow("launcher's id") << "gnome-shell-1234-host-kalo-1_TIME98765" << qint64(98765);
    QTest::newRow("last _TIME counts") << "a_TIME1_TIME2" << qint64(2);
    QTest::newRow("no time") << "kde-launch-42" << qint64(-1);
    QTest::newRow("zero") << "x_TIME0" << qint64(-1);
    QTest::newRow("signed") << "x_TIME+12" << qint64(-1);
    QTest::newRow("not a number") << "x_TIME12ab" << qint64(-1);
    QTest::newRow("beyond 32 bits") << "x_TIME4294967296" << qint64(-1);
}

void TestWindowActivation::timeOfAStartupId()
{
    QFETCH(QString, startupId);
    QFETCH(qint64, time);
    const std::optional<std::uint32_t> found = WindowActivation::timestampFromStartupId(startupId);
    QCOMPARE(found ? qint64(*found) : qint64(-1), time);
}

KALO_TEST_MAIN(TestWindowActivation)
#include "tst_windowactivation.moc"
