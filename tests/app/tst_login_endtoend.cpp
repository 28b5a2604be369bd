// SPDX-License-Identifier: GPL-3.0-or-later
// Start at login as the desktop does it: the autostart entry that the preference writes is run
// by GLib's launcher (GNOME's session uses the same code), the login launcher starts the real
// kalo, and a second login start finds it running and starts no other.
#include "KaloInstance.h"
#include "KaloProcess.h"
#include "StartAtLogin.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStandardPaths>

#include <csignal>

using namespace KaloProcessSupport;

class TestLoginEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void autostartEntryStartsOneKalo();
};

namespace
{

// The pid of the process that owns Kalo's bus name, 0 while none does.
uint kaloPid()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QString name = KaloInstance::serviceName();
    if (!bus || !bus->isServiceRegistered(name))
        return 0;
    return bus->servicePid(name);
}

bool runEntry(const QString& gio, const QString& entry, const QProcessEnvironment& environment)
{
    QProcess launch;
    launch.setProcessEnvironment(environment);
    launch.start(gio, {QStringLiteral("launch"), entry});
    return launch.waitForFinished(patience) && launch.exitStatus() == QProcess::NormalExit &&
           launch.exitCode() == 0;
}

} // namespace

void TestLoginEndToEnd::autostartEntryStartsOneKalo()
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("gio (libglib2.0-bin) is not installed");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QCOMPARE(kaloPid(), 0u);

    // The entry goes where the session looks for it: the home is this process's too.
    KaloHome home;
    const QProcessEnvironment environment = home.environment();
    StartAtLogin login(QStringLiteral("com.quellmark.kalo2helper"),
                       QStringLiteral(KALO_LAUNCHER_PATH));
    login.setStartAtLogin(true);
    QVERIFY(login.isStartedAtLogin());

    QVERIFY(runEntry(gio, login.entryPath(), environment));
    QTRY_VERIFY_WITH_TIMEOUT(kaloPid() != 0, patience);
    const uint first = kaloPid();

    // A second start, as at a second login while Kalo still runs.
    QVERIFY(runEntry(gio, login.entryPath(), environment));
    QCOMPARE(kaloPid(), first);

    ::kill(pid_t(first), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(kaloPid() == 0, patience);
    login.setStartAtLogin(false);
    QVERIFY(!QFile::exists(login.entryPath()));
}

KALO_TEST_GUILESS_MAIN(TestLoginEndToEnd)
#include "tst_login_endtoend.moc"
