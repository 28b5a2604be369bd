// SPDX-License-Identifier: GPL-3.0-or-later
// kalo2helper, the real program, installed into a temporary prefix beside a stand-in kalo that
// counts its starts. Runs on a private bus with a temporary runtime directory.
#include "KaloInstance.h"
#include "RivalProcess.h"
#include "SingleInstance.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsKaloWhenItIsNotRunning_data();
    void startsKaloWhenItIsNotRunning();
    void leavesARunningKaloAlone_data();
    void leavesARunningKaloAlone();
    void reportsAMissingKalo();

private:
    QProcessEnvironment environment(bool withBus) const;
    // Runs the launcher to its end and returns its exit code.
    int runLauncher(bool withBus);
    int launchCount() const;
    QString lockPath() const
    {
        return m_home->path(QStringLiteral("runtime/com.quellmark.kalo2.lock"));
    }

    // Replaced by init() for each row, so neither a lock nor a launches file carries over to the
    // next.
    std::unique_ptr<KaloTest::TemporaryHome> m_home;
    QString m_kalo;
    QString m_launcherErrors;
};

void TestLauncher::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    QVERIFY(m_home->isValid());
    QDir root(m_home->path(QStringLiteral("prefix")));
    for (const char* directory : {"libexec/kalo", "bin"})
        QVERIFY(root.mkpath(QLatin1String(directory)));
    QVERIFY(QFile::copy(QStringLiteral(KALO_TEST_LAUNCHER),
                        root.filePath(QStringLiteral("libexec/kalo/kalo2helper"))));

    // The stand-in kalo notes each start; it runs detached, so the note is all we see.
    m_kalo = root.filePath(QStringLiteral("bin/kalo"));
    QFile kalo(m_kalo);
    QVERIFY(kalo.open(QIODevice::WriteOnly));
    // The variables are expanded when the script runs, so each start appends one line with the
    // working directory the launcher gave it.
    kalo.write("#!/bin/sh\necho \"started in $(pwd)\" >> \"$KALO_TEST_LAUNCHES\"\n");
    kalo.close();
    // A newly written file is not executable, and without this bit the script could not be
    // started.
    QVERIFY(kalo.setPermissions(kalo.permissions() | QFileDevice::ExeOwner));
}

// Without a bus the address points at a socket that does not exist. Removing the variable would
// not do, as D-Bus libraries then look for a bus by other means.
QProcessEnvironment TestLauncher::environment(bool withBus) const
{
    QProcessEnvironment environment = m_home->environment();
    environment.insert(QStringLiteral("KALO_TEST_LAUNCHES"),
                       m_home->path(QStringLiteral("launches")));
    if (!withBus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent/kalo-test-bus"));
    return environment;
}

// Returns -1 if the launcher could not start, hung or crashed, which no expected exit code
// matches. m_launcherErrors is only replaced after a normal end.
int TestLauncher::runLauncher(bool withBus)
{
    QProcess launcher;
    launcher.setProcessEnvironment(environment(withBus));
    launcher.start(m_home->path(QStringLiteral("prefix/libexec/kalo/kalo2helper")), {});
    if (!launcher.waitForFinished() || launcher.exitStatus() != QProcess::NormalExit)
        return -1;
    m_launcherErrors = QString::fromUtf8(launcher.readAllStandardError());
    return launcher.exitCode();
}

// No file yet means no start yet, hence 0. Otherwise each non-empty line is one start: two
// "started in" lines give 2.
int TestLauncher::launchCount() const
{
    QFile launches(m_home->path(QStringLiteral("launches")));
    if (!launches.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromUtf8(launches.readAll());
    return int(text.split(u'\n', Qt::SkipEmptyParts).size());
}

void TestLauncher::startsKaloWhenItIsNotRunning_data()
{
    QTest::addColumn<bool>("withBus");
    QTest::addColumn<bool>("staleLock");
    QTest::newRow("session bus") << true << false;
    QTest::newRow("no session bus") << false << false;
    QTest::newRow("lock of a Kalo that died") << false << true;
}

void TestLauncher::startsKaloWhenItIsNotRunning()
{
    QFETCH(bool, withBus);
    QFETCH(bool, staleLock);
    if (staleLock) {
        RivalProcess dead(environment(false));
        QCOMPARE(dead.start(), QStringLiteral("owner"));
        // Killed, it cannot release anything, so the lock file stays behind with no live owner.
        dead.process().kill();
        QVERIFY(dead.waitForExit());
        QVERIFY(QFileInfo::exists(lockPath()));
    }
    QCOMPARE(runLauncher(withBus), 0);
    QTRY_COMPARE(launchCount(), 1);
    QFile launches(m_home->path(QStringLiteral("launches")));
    QVERIFY(launches.open(QIODevice::ReadOnly));
    QCOMPARE(launches.readAll().trimmed(),
             "started in " + QFile::encodeName(m_home->path(QStringLiteral("home"))));
}

void TestLauncher::leavesARunningKaloAlone_data()
{
    QTest::addColumn<bool>("kaloHasBus");
    QTest::addColumn<bool>("kaloHasLock");
    QTest::addColumn<bool>("launcherHasBus");
    QTest::newRow("name and lock") << true << true << true;
    // The lock is held under another path here, so only the bus name can tell the launcher that
    // Kalo runs.
    QTest::newRow("name only") << true << false << true;
    QTest::newRow("lock only") << false << true << true;
    QTest::newRow("launcher without bus") << true << true << false;
}

void TestLauncher::leavesARunningKaloAlone()
{
    QFETCH(bool, kaloHasBus);
    QFETCH(bool, kaloHasLock);
    QFETCH(bool, launcherHasBus);
    // This process plays the running Kalo; without its lock it locks a file nobody looks at.
    const QString lock = kaloHasLock ? lockPath() : m_home->path(QStringLiteral("elsewhere.lock"));
    const QDBusConnection bus =
        kaloHasBus ? QDBusConnection::sessionBus()
                   : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                   QStringLiteral("kalo-test-no-bus"));
    SingleInstance kalo(bus, lock);
    QVERIFY(kalo.claim());

    // The exit code is 0 whether or not Kalo had to be started; only the launch count tells the
    // two apart.
    QCOMPARE(runLauncher(launcherHasBus), 0);
    // A start that should not have happened would be noted before this second run's.
    kalo.release();
    QCOMPARE(runLauncher(launcherHasBus), 0);
    QTRY_COMPARE(launchCount(), 1);
}

void TestLauncher::reportsAMissingKalo()
{
    QVERIFY(QFile::remove(m_kalo));
    // init() put the script in place, so removing it leaves a valid prefix that lacks just kalo;
    // the launcher has to fail with 1 and say why.
    QCOMPARE(runLauncher(true), 1);
    QVERIFY2(m_launcherErrors.contains(QStringLiteral("Can't find kalo")),
             qPrintable(m_launcherErrors));
    QCOMPARE(launchCount(), 0);
}

KALO_TEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
