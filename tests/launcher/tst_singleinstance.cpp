// SPDX-License-Identifier: GPL-3.0-or-later
// One Kalo per user: the bus name, the activation of the first by a second launch, release for
// the mode switch, and the lock file where there is no session bus. Runs on a private bus;
// rivals are real processes.
#include "KaloInstance.h"
#include "RivalProcess.h"
#include "SingleInstance.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

// Checks that one process at a time owns the instance, using the bus name and the lock file
// together. Rivals run as separate processes and report on stdout, while SingleInstance objects in
// this process play further launches or successors. All tests share one temporary home and so one
// lock path, which is why each must leave name and lock free for the next; init() checks this.
// Activations reach an owner through its event loop, so waits for them poll rather than block. The
// last test leaves the shared home and points the environment at a scratch folder to see where the
// default lock goes.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void secondLaunchBringsFirstForward();
    void secondLaunchHandsOnItsToken_data();
    void secondLaunchHandsOnItsToken();
    void releaseLetsTheNextClaim();
    void launchWaitsForAnEndingOwner();
    void lockGuardsWhereTheBusCannotReach_data();
    void lockGuardsWhereTheBusCannotReach();
    void lockStaysPrivateWithoutARuntimeDirectory_data();
    void lockStaysPrivateWithoutARuntimeDirectory();

private:
    QProcessEnvironment rivalEnvironment(bool withBus) const;
    static QDBusConnection noBus();

    // One home for the whole run, unlike a fresh one per test: the lock path found in
    // initTestCase() stays valid throughout.
    KaloTest::TemporaryHome m_home;
    QString m_lockPath;
};

void TestSingleInstance::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // The default lock is looked for in the home's runtime folder, by this process and by the
    // rivals alike.
    m_lockPath = KaloInstance::defaultLockFilePath();
    // If the path were elsewhere, the rivals and this process could lock different files and the
    // tests would prove nothing.
    QCOMPARE(QFileInfo(m_lockPath).path(), m_home.path(QStringLiteral("runtime")));
}

void TestSingleInstance::init()
{
    // Runs before every data row too. An owner left over from the previous one would turn the next
    // rival's "owner" into "other", so it is caught here first.
    QVERIFY(!KaloInstance::isRunning(QDBusConnection::sessionBus(), m_lockPath));
}

QProcessEnvironment TestSingleInstance::rivalEnvironment(bool withBus) const
{
    QProcessEnvironment environment = m_home.environment();
    if (!withBus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent/kalo-test-bus"));
    return environment;
}

QDBusConnection TestSingleInstance::noBus()
{
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/kalo-test-bus"),
                                         QStringLiteral("kalo-test-no-bus"));
}

void TestSingleInstance::secondLaunchBringsFirstForward()
{
    RivalProcess first(rivalEnvironment(true));
    QCOMPARE(first.start(), QStringLiteral("owner"));
    QVERIFY(KaloInstance::isRunning(QDBusConnection::sessionBus(), m_lockPath));
    QVERIFY(QFileInfo::exists(m_lockPath));

    RivalProcess second(rivalEnvironment(true));
    QCOMPARE(second.start(), QStringLiteral("other"));
    QVERIFY(second.waitForExit());
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process().exitCode(), 0);
    // The second launch may have exited before the first one's report came through the pipe, so
    // the output is polled.
    QTRY_VERIFY(first.saw(QStringLiteral("activated")));

    // A clean quit gives both back.
    first.send("quit");
    QVERIFY(first.waitForExit());
    QVERIFY(!KaloInstance::isRunning(QDBusConnection::sessionBus(), m_lockPath));
}

// The first two columns become XDG_ACTIVATION_TOKEN and DESKTOP_STARTUP_ID of the second launch;
// the third is the whole line the first should print. The rival walks a QVariantMap, which is
// sorted by key, so activation-token comes before desktop-startup-id when both are there.
void TestSingleInstance::secondLaunchHandsOnItsToken_data()
{
    QTest::addColumn<QString>("activationToken");
    QTest::addColumn<QString>("startupId");
    QTest::addColumn<QString>("heard");
    QTest::newRow("Wayland") << "wl-7f3a"
                             << ""
                             << "activated activation-token=wl-7f3a";
    QTest::newRow("X11") << ""
                         << "launcher-42_TIME1234"
                         << "activated desktop-startup-id=launcher-42_TIME1234";
    QTest::newRow("both, as a launcher on Wayland hands them")
        << "wl-7f3a"
        << "wl-7f3a"
        << "activated activation-token=wl-7f3a desktop-startup-id=wl-7f3a";
    // Text that is no token is not passed on to the window system; the launch still counts.
    QTest::newRow("not a token") << "two words"
                                 << "line\nbreak"
                                 << "activated";
}

void TestSingleInstance::secondLaunchHandsOnItsToken()
{
    QFETCH(QString, activationToken);
    QFETCH(QString, startupId);
    QFETCH(QString, heard);
    RivalProcess first(rivalEnvironment(true));
    QCOMPARE(first.start(), QStringLiteral("owner"));

    QProcessEnvironment environment = rivalEnvironment(true);
    // Both variables are set in every row, so a token inherited from the session that runs the
    // tests cannot slip in.
    environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), activationToken);
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), startupId);
    RivalProcess second(environment);
    QCOMPARE(second.start(), QStringLiteral("other"));
    QVERIFY(second.waitForExit());
    // Comparing the whole list, not just looking for the line, also fails on a second activation
    // or on extra text after "activated".
    QTRY_COMPARE(first.lines().filter(QStringLiteral("activated")), QStringList{heard});

    first.send("quit");
    QVERIFY(first.waitForExit());
}

void TestSingleInstance::releaseLetsTheNextClaim()
{
    RivalProcess outgoing(rivalEnvironment(true));
    QCOMPARE(outgoing.start(), QStringLiteral("owner"));
    {
        // Refused while the rival owns the instance, but the attempt still counts as a launch: the
        // rival reports "activated" for it below.
        SingleInstance early(QDBusConnection::sessionBus(), m_lockPath);
        QVERIFY(!early.claim());
        QVERIFY(!early.isOwner());
    }
    QTRY_VERIFY(outgoing.saw(QStringLiteral("activated")));

    // The mode switch: the outgoing process releases, then its successor starts and claims,
    // while the outgoing one is still running.
    outgoing.send("release");
    QTRY_VERIFY(outgoing.saw(QStringLiteral("released")));
    // The rival is still running here, so it is the release and not the end of the process that
    // frees name and lock.
    QVERIFY(!KaloInstance::isRunning(QDBusConnection::sessionBus(), m_lockPath));

    SingleInstance successor(QDBusConnection::sessionBus(), m_lockPath);
    int activations = 0;
    successor.setActivateRequested([&](const ActivationToken&) { ++activations; });
    QVERIFY(successor.claim());
    QVERIFY(successor.isOwner());

    RivalProcess later(rivalEnvironment(true));
    // The successor lives in this process, and start() keeps the event loop turning while it
    // waits, so the later launch's call can be answered. A blocking wait would leave it without an
    // answer.
    QCOMPARE(later.start(), QStringLiteral("other"));
    QTRY_COMPARE(activations, 1);

    successor.release();
    QVERIFY(!KaloInstance::isRunning(QDBusConnection::sessionBus(), m_lockPath));
    // A release is not final: the same object can claim again.
    QVERIFY(successor.claim());
}

void TestSingleInstance::launchWaitsForAnEndingOwner()
{
    const QString document = m_home.path(QStringLiteral("runtime/rival-document"));
    // A document from an earlier run would make the check for "saved" pass without any waiting.
    QFile::remove(document);
    RivalProcess ending(rivalEnvironment(true));
    QCOMPARE(ending.start(), QStringLiteral("owner"));
    ending.send("end");
    QTRY_VERIFY(ending.saw(QStringLiteral("ending")));
    // The rival gives up the name before it says "ending" and then sleeps for 1000 ms, so at this
    // point only the lock shows that it is still busy.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        KaloInstance::serviceName()));

    // Launched while the owner saves: neither asks it to come forward nor gives up, and owns
    // the document only once the owner has saved it.
    SingleInstance next(QDBusConnection::sessionBus(), m_lockPath);
    int activations = 0;
    next.setActivateRequested([&](const ActivationToken&) { ++activations; });
    // Has to hold out until the rival lets go of the lock. The rival writes the document before
    // that release, so the file can be read right after the claim without polling.
    QVERIFY(next.claim());
    QFile saved(document);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("saved"));
    // After the exit the rival can print nothing more, which makes the absence of "activated" in
    // the next check final.
    QVERIFY(ending.waitForExit());
    QVERIFY(!ending.saw(QStringLiteral("activated")));

    RivalProcess later(rivalEnvironment(true));
    QCOMPARE(later.start(), QStringLiteral("other"));
    // Waiting for the old owner must not cost the new one its own duties: it answers later
    // launches as usual.
    QTRY_COMPARE(activations, 1);
    next.release();
}

void TestSingleInstance::lockGuardsWhereTheBusCannotReach_data()
{
    QTest::addColumn<bool>("ownerHasBus");
    // The owner in this session, a launch from somewhere without the bus (another session of
    // the same user, a shell without DBUS_SESSION_BUS_ADDRESS); and neither with a bus.
    QTest::newRow("owner on the bus") << true;
    QTest::newRow("no bus at all") << false;
}

void TestSingleInstance::lockGuardsWhereTheBusCannotReach()
{
    QFETCH(bool, ownerHasBus);
    RivalProcess owner(rivalEnvironment(ownerHasBus));
    QCOMPARE(owner.start(), QStringLiteral("owner"));
    // Kalo runs for days: an old lock of a live owner still holds.
    QFile lockFile(m_lockPath);
    // setFileTime() works only on an open file. Just the modification time is moved back three
    // days; the content, and with it the owner's claim, is untouched.
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                 QFileDevice::FileModificationTime));
    lockFile.close();
    // Asked without a bus, so the answer can come from the lock alone, even in the row where the
    // owner also holds the name.
    QVERIFY(KaloInstance::isRunning(noBus(), m_lockPath));

    RivalProcess outsider(rivalEnvironment(false));
    QCOMPARE(outsider.start(), QStringLiteral("other"));
    QVERIFY(outsider.waitForExit());
    QCOMPARE(outsider.process().exitCode(), 0);
    {
        SingleInstance here(noBus(), m_lockPath);
        // Must come before the claim that logs the warning. It also makes the warning compulsory,
        // as the test fails if the message does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("already runs")));
        QVERIFY(!here.claim());
    }

    // An owner that dies without releasing leaves a stale lock, which does not count.
    owner.process().kill();
    QVERIFY(owner.waitForExit());
    QVERIFY(QFileInfo::exists(m_lockPath));
    // The bus drops a dead owner's name when it notices the closed connection, which can be a
    // little after the process has ended, so this is polled.
    QTRY_VERIFY(!KaloInstance::isRunning(QDBusConnection::sessionBus(), m_lockPath));
    SingleInstance next(QDBusConnection::sessionBus(), m_lockPath);
    // The stale file is still there, so this claim has to take it over rather than find the path
    // free.
    QVERIFY(next.claim());
}

// The rows step through the order of choice: a runtime folder open to others is passed over for
// Qt's own, and the cache is used only when that one is open as well.
void TestSingleInstance::lockStaysPrivateWithoutARuntimeDirectory_data()
{
    QTest::addColumn<bool>("runtimeSet");   // XDG_RUNTIME_DIR names a folder open to all
    QTest::addColumn<bool>("qtFolderOpen"); // so is Qt's own folder in TMPDIR
    QTest::addColumn<QString>("expected");  // where the lock goes: "qt" or "cache"
    QTest::newRow("no XDG_RUNTIME_DIR: Qt's private folder") << false << false << "qt";
    QTest::newRow("XDG_RUNTIME_DIR open to all: Qt's private folder") << true << false << "qt";
    QTest::newRow("no XDG_RUNTIME_DIR, Qt's folder open to all") << false << true << "cache";
    QTest::newRow("both open to all") << true << true << "cache";
}

void TestSingleInstance::lockStaysPrivateWithoutARuntimeDirectory()
{
    QFETCH(bool, runtimeSet);
    QFETCH(bool, qtFolderOpen);
    QFETCH(QString, expected);
    QTemporaryDir scratch;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QString workingDirectory = QDir::currentPath();
    // Also runs when a failed QVERIFY returns early. Declared after scratch, it is destroyed
    // first, so the process has left the scratch folder before that is removed.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", saved);
        qputenv("TMPDIR", savedTemp);
        qputenv("XDG_CACHE_HOME", savedCache);
        QDir::setCurrent(workingDirectory);
    });
    // Adds read and search rights for group and others to what the folder has, so 0700 becomes
    // 0755. A folder that already exists is fine for mkpath().
    const auto openToAll = [](const QString& folder) {
        return QDir().mkpath(folder) &&
               QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOther |
                                                 QFile::ExeOther | QFile::ReadGroup |
                                                 QFile::ExeGroup);
    };
    // Where a lock without a directory would land.
    QDir::setCurrent(scratch.path());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache"))));
    qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    // The folder Qt falls back on without a usable XDG_RUNTIME_DIR: "runtime-" and the user name
    // inside the temporary directory. With TMPDIR=/tmp/x and user tester it is
    // /tmp/x/runtime-tester.
    const QString qtFolder = scratch.filePath(QStringLiteral("runtime-") +
                                              QString::fromLocal8Bit(getpwuid(getuid())->pw_name));
    if (runtimeSet) {
        const QString runtime = scratch.filePath(QStringLiteral("runtime"));
        QVERIFY(openToAll(runtime));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }
    if (qtFolderOpen)
        QVERIFY(openToAll(qtFolder));

    // Asked only now, after the environment and folders are set up, because the choice depends on
    // both.
    const QString lock = KaloInstance::defaultLockFilePath();
    const QFileInfo folder(QFileInfo(lock).path());
    QVERIFY2(QFileInfo(lock).isAbsolute(), qPrintable(lock));
    const QString expectedFolder =
        expected == u"qt" ? qtFolder
                          : scratch.filePath(QStringLiteral("cache/com.quellmark.kalo2"));
    // Canonical paths compare equal even if the temporary directory is reached through a symbolic
    // link. They are empty for a folder that does not exist, so two missing folders would match
    // too; the next check rules that out.
    QCOMPARE(folder.canonicalFilePath(), QFileInfo(expectedFolder).canonicalFilePath());
    QVERIFY(!folder.canonicalFilePath().isEmpty());
    QCOMPARE(folder.ownerId(), uint(getuid()));
    // Only the group and other bits are kept, and none may be set: 0700 leaves nothing, while 0755
    // would leave 0055 and fail.
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());

    // And it works there.
    SingleInstance instance(noBus(), lock);
    // Without a bus the claim rests on the lock file alone, so success shows that the chosen
    // folder can be written to.
    QVERIFY(instance.claim());
    QVERIFY(QFile::exists(lock));
    instance.release();
}

KALO_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
