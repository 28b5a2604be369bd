// SPDX-License-Identifier: GPL-3.0-or-later
// Quit signals reach a process whose main thread is busy: the test runs itself as a child that
// installs the notifier and then either keeps its main thread busy or runs its event loop, and
// sends it real signals. The child's exit status tells which path ended it.
#include "QuitSignalNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{

constexpr int endedByEventLoop = 4;
constexpr int endedByNobody = 3;
// The child's busy spell; long enough that an end through the event loop is told apart.
constexpr int busyMilliseconds = 3000;
constexpr int patience = 30000;

// argv: child busy|idle mayEnd|mustWait
int runChild(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const bool busy = std::strcmp(argv[2], "busy") == 0;
    const bool mayEnd = std::strcmp(argv[3], "mayEnd") == 0;
    QuitSignalNotifier quitSignals({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&quitSignals, &QuitSignalNotifier::received, &application,
                     [] { QCoreApplication::exit(endedByEventLoop); });
    quitSignals.setEndWithoutEventLoop([mayEnd] { return mayEnd; }, std::chrono::milliseconds(100));
    std::puts("ready");
    std::fflush(stdout);
    if (busy) {
        QElapsedTimer busyFor;
        busyFor.start();
        while (busyFor.elapsed() < busyMilliseconds) {
        }
    }
    QTimer::singleShot(patience, &application, [] { QCoreApplication::exit(endedByNobody); });
    const int status = application.exec();
    quitSignals.setEndWithoutEventLoop(nullptr, std::chrono::milliseconds(0));
    return status;
}

} // namespace

class TestQuitSignalNotifier : public QObject
{
    Q_OBJECT
private slots:
    void signalEndsTheProcess_data();
    void signalEndsTheProcess();
};

void TestQuitSignalNotifier::signalEndsTheProcess_data()
{
    QTest::addColumn<QString>("mainThread");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("status");
    // Busy, with nothing to lose: the watch thread ends it at once, with status 0.
    QTest::newRow("busy, SIGTERM") << "busy"
                                   << "mayEnd" << int(SIGTERM) << 0;
    QTest::newRow("busy, SIGINT") << "busy"
                                  << "mayEnd" << int(SIGINT) << 0;
    QTest::newRow("busy, SIGHUP") << "busy"
                                  << "mayEnd" << int(SIGHUP) << 0;
    // Busy with something to save: the signal waits for the event loop, which saves.
    QTest::newRow("busy, must save") << "busy"
                                     << "mustWait" << int(SIGTERM) << endedByEventLoop;
    // An event loop that answers is never overtaken.
    QTest::newRow("idle") << "idle"
                          << "mayEnd" << int(SIGTERM) << endedByEventLoop;
}

void TestQuitSignalNotifier::signalEndsTheProcess()
{
    QFETCH(QString, mainThread);
    QFETCH(QString, ending);
    QFETCH(int, signalNumber);
    QFETCH(int, status);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("child"), mainThread, ending});
    QVERIFY(child.waitForReadyRead(patience));
    QCOMPARE(child.readAllStandardOutput(), QByteArray("ready\n"));
    // Into the busy spell, or the event loop.
    QTest::qWait(300);
    QVERIFY(::kill(pid_t(child.processId()), signalNumber) == 0);
    QVERIFY(child.waitForFinished(patience));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), status);
}

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "child") == 0)
        return runChild(argc, argv);
    QCoreApplication application(argc, argv);
    TestQuitSignalNotifier test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitsignalnotifier.moc"
