// SPDX-License-Identifier: GPL-3.0-or-later
// An unconfigured kalo contacts no one: started in a network namespace of its own, with no
// interface but a loopback that is down, under strace, it connects to its X display and its
// session and system buses and to nothing else, looks up no host, says once in its log that its
// network services are off, and shows the help that comes with it on F1.
#include "GuiTestMain.h"
#include "KaloProcess.h"

#include <QRegularExpression>
#include <QStandardPaths>

using namespace KaloProcessSupport;

namespace
{

// The visible window of that name, once there is one.
QString waitForWindow(const QString& name)
{
    QElapsedTimer waited;
    waited.start();
    QString found;
    while (found.isEmpty() && waited.elapsed() < patience) {
        found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), name})
                    .section(u'\n', 0, 0);
        if (found.isEmpty())
            QTest::qWait(100);
    }
    return found;
}

// The socket files a program of this session may reach: the X display's, the session bus's,
// and the system bus's, where logind says when the computer wakes from sleep. An abstract
// socket of the same name counts as the same.
QStringList allowedSockets()
{
    const QString display = qEnvironmentVariable("DISPLAY").section(u':', 1).section(u'.', 0, 0);
    QStringList allowed{QStringLiteral("/tmp/.X11-unix/X") + display};
    static const QRegularExpression busPath(QStringLiteral("unix:path=([^,;]+)"));
    const auto bus = busPath.match(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    if (bus.hasMatch())
        allowed << bus.captured(1);
    const auto systemBus = busPath.match(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"));
    allowed << (systemBus.hasMatch() ? systemBus.captured(1)
                                     : QStringLiteral("/run/dbus/system_bus_socket"));
    return allowed;
}

// Every line of the trace that reaches out: a socket of a family other than AF_UNIX, a
// connection to anything but the display and the bus, a file that host lookups read.
QStringList contactsIn(const QString& trace, const QStringList& allowed)
{
    static const QRegularExpression socketCall(QStringLiteral("\\bsocket\\((AF_[A-Z0-9]+)"));
    static const QRegularExpression connectCall(QStringLiteral("\\bconnect\\(\\d+, \\{([^}]*)\\}"));
    static const QRegularExpression unixPath(QStringLiteral("sun_path=@?\"([^\"]*)\""));
    static const QRegularExpression lookupFile(QStringLiteral(
        "\"(/etc/hosts|/etc/resolv\\.conf|/etc/gai\\.conf|/etc/host\\.conf|[^\"]*nscd[^\"]*|"
        "/run/systemd/resolve/[^\"]*)\""));
    QStringList contacts;
    for (const QString& line : trace.split(u'\n')) {
        if (const auto socket = socketCall.match(line);
            socket.hasMatch() && socket.captured(1) != u"AF_UNIX")
            contacts << line;
        if (const auto connect = connectCall.match(line); connect.hasMatch()) {
            const auto path = unixPath.match(connect.captured(1));
            if (!path.hasMatch() || !allowed.contains(path.captured(1)))
                contacts << line;
        }
        if (lookupFile.match(line).hasMatch())
            contacts << line;
    }
    return contacts;
}

} // namespace

class TestOfflineEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void unconfiguredKaloContactsNoOne();
};

void TestOfflineEndToEnd::unconfiguredKaloContactsNoOne()
{
    if (!QStringLiteral(KALO_TEST_WEB_SITE).isEmpty())
        QSKIP("Built with a web site: this kalo is meant to reach it");
    // A network namespace of our own: as root, or as a user mapped to root where user
    // namespaces are allowed.
    QStringList unshare{QStringLiteral("-n")};
    if (run(QStringLiteral("unshare"), unshare + QStringList{QStringLiteral("true")}).status != 0)
        unshare.prepend(QStringLiteral("-r"));
    const Run probe = run(QStringLiteral("unshare"), unshare + QStringList{QStringLiteral("true")});
    if (probe.status != 0)
        QSKIP(qPrintable(QStringLiteral("unshare may not make a network namespace here: ") +
                         probe.output));
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!strace.isEmpty(), "strace is missing: scripts/setup.sh installs it");
    const Run traced =
        run(strace, {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")});
    if (traced.status != 0)
        QSKIP(qPrintable(QStringLiteral("strace may not trace here: ") + traced.output));

    KaloHome home;
    const QString trace = home.path("trace");
    QProcess kalo;
    kalo.setProcessEnvironment(home.environment());
    kalo.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    kalo.start(QStringLiteral("unshare"),
               unshare + QStringList{QStringLiteral("--"), strace, QStringLiteral("-f"),
                                     QStringLiteral("-qq"), QStringLiteral("-o"), trace,
                                     QStringLiteral("-e"), QStringLiteral("trace=network,openat"),
                                     QStringLiteral(KALO_PATH)});
    QVERIFY(kalo.waitForStarted(patience));
    const QString window = waitForWindow(QStringLiteral("^Kalo$"));
    QString log = QString::fromUtf8(kalo.readAllStandardError());
    QVERIFY2(!window.isEmpty(), qPrintable(log));

    // Kalo Help: the page that comes with Kalo, not a web site.
    focusWindow(window);
    xdotool({QStringLiteral("key"), QStringLiteral("F1")});
    QVERIFY(!waitForWindow(QStringLiteral("^Kalo Help$")).isEmpty());
    // Time for what a configured Kalo does at once: fetch the feed, count the start.
    QTest::qWait(3000);

    // The end comes from Kalo itself: strace would only let go of it.
    const QString pid = xdotool({QStringLiteral("getwindowpid"), window});
    QVERIFY(!pid.isEmpty());
    QCOMPARE(::kill(pid_t(pid.toLongLong()), SIGTERM), 0);
    QVERIFY(kalo.waitForFinished(patience));
    QCOMPARE(kalo.exitCode(), 0);

    log += QString::fromUtf8(kalo.readAllStandardError());
    QCOMPARE(log.count(QStringLiteral("No address configured, so off: notice feed, update check, "
                                      "analytics; Kalo contacts no one")),
             1);
    QVERIFY2(!log.contains(QStringLiteral("Can't read the help page")), qPrintable(log));

    QFile file(trace);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString calls = QString::fromUtf8(file.readAll());
    // The trace saw the program: its connection to the display at least.
    QVERIFY2(calls.contains(QStringLiteral("connect(")), qPrintable(calls.left(2000)));
    const QStringList contacts = contactsIn(calls, allowedSockets());
    QVERIFY2(contacts.isEmpty(), qPrintable(contacts.join(u'\n')));
}

KALO_TEST_MAIN(TestOfflineEndToEnd)
#include "tst_offline_endtoend.moc"
