// SPDX-License-Identifier: GPL-3.0-or-later
// How fast Kalo answers the desktop's search, on the session bus it runs on (start it under
// dbus-run-session): the real kalo-search from its start to its first answer, then the round
// trips GNOME Shell makes (GetInitialResultSet, GetResultMetas) and KRunner's Match, per line.
#include "KRunnerTypes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

const QString provider = QStringLiteral("com.quellmark.kalo2.SearchProvider");

QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(provider, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

// Microseconds of the median and the 95th percentile.
std::pair<qint64, qint64> spread(std::vector<qint64> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 95 / 100]};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    registerKRunnerTypes();
    qDBusRegisterMetaType<QList<QVariantMap>>();
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fprintf(stderr, "No session bus: run under dbus-run-session\n");
        return 1;
    }
    QProcess search;
    QElapsedTimer started;
    started.start();
    search.start(QStringLiteral(KALO_SEARCH_PATH), {});
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    while (!bus->isServiceRegistered(provider) && started.elapsed() < 10000)
        QThread::usleep(200);
    const QDBusMessage first =
        call(QStringLiteral("/com/quellmark/kalo2/SearchProvider"),
             QStringLiteral("org.gnome.Shell.SearchProvider2"),
             QStringLiteral("GetInitialResultSet"), {QStringList{QStringLiteral("2+3")}});
    const qint64 firstAnswer = started.nsecsElapsed() / 1000;
    std::printf("kalo-search, start to first answer: %lld us (%s)\n",
                static_cast<long long>(firstAnswer),
                first.type() == QDBusMessage::ReplyMessage ? "answered" : "no answer");

    std::printf("%-26s %14s %14s %14s %14s\n", "line", "GNOME median", "GNOME p95",
                "KRunner median", "KRunner p95");
    const QStringList lines{QStringLiteral("2 + 3"),
                            QStringLiteral("1/3"),
                            QStringLiteral("1200 * 12 + 5%"),
                            QStringLiteral("sqrt(2) * pi"),
                            QStringLiteral("(1 + 4.5/100)^30 * 10000"),
                            QStringLiteral("firefox")};
    constexpr int rounds = 200;
    for (const QString& line : lines) {
        std::vector<qint64> gnome, krunner;
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer one;
            one.start();
            const QDBusMessage ids =
                call(QStringLiteral("/com/quellmark/kalo2/SearchProvider"),
                     QStringLiteral("org.gnome.Shell.SearchProvider2"),
                     QStringLiteral("GetInitialResultSet"), {line.split(u' ')});
            call(QStringLiteral("/com/quellmark/kalo2/SearchProvider"),
                 QStringLiteral("org.gnome.Shell.SearchProvider2"),
                 QStringLiteral("GetResultMetas"), {ids.arguments().value(0)});
            gnome.push_back(one.nsecsElapsed() / 1000);
            one.restart();
            call(QStringLiteral("/com/quellmark/kalo2/krunner"), QStringLiteral("org.kde.krunner1"),
                 QStringLiteral("Match"), {line});
            krunner.push_back(one.nsecsElapsed() / 1000);
        }
        const auto [gm, gp] = spread(gnome);
        const auto [km, kp] = spread(krunner);
        std::printf("%-26s %11lld us %11lld us %11lld us %11lld us\n", qPrintable(line),
                    static_cast<long long>(gm), static_cast<long long>(gp),
                    static_cast<long long>(km), static_cast<long long>(kp));
    }
    search.terminate();
    search.waitForFinished();
    return 0;
}
