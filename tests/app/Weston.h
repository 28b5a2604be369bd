// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A weston of the test's own, for Kalo as a native Wayland client: headless, drawing with
// pixman so that screenshots show what clients drew; or inside a window of the test's X server
// under the kiosk shell, where a click made with xdotool reaches the compositor and its clients
// as a person's would, and a client's window fills the output from its corner. Its log holds
// every request a client makes.
#include "KaloProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace KaloProcessSupport
{

class Weston
{
public:
    enum Backend { Headless, InsideX };

    Weston(const KaloHome& home, Backend backend, QString socketName)
        : m_home(home), m_backend(backend), m_socketName(std::move(socketName))
    {
    }
    ~Weston()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(patience))
            m_process.kill();
    }

    bool start()
    {
        QProcessEnvironment environment = m_home.environment();
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (m_backend == Headless)
            environment.remove(QStringLiteral("DISPLAY"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments = m_backend == Headless
                                    ? QStringList{QStringLiteral("--backend=headless-backend.so"),
                                                  QStringLiteral("--use-pixman")}
                                    : QStringList{QStringLiteral("--backend=x11-backend.so"),
                                                  QStringLiteral("--shell=kiosk-shell.so")};
        // The debug protocol is the screenshooter's too.
        arguments << QStringLiteral("--width=1024") << QStringLiteral("--height=768")
                  << QStringLiteral("--socket=") + m_socketName << QStringLiteral("--debug")
                  << QStringLiteral("--logger-scopes=log,proto")
                  << QStringLiteral("--log=") + logPath();
        m_process.start(QStringLiteral("weston"), arguments);
        if (!m_process.waitForStarted(patience))
            return false;
        const QString socket = m_home.path("runtime") + QLatin1Char('/') + m_socketName;
        const QLatin1String shell(m_backend == Headless ? "desktop-shell" : "kiosk-shell");
        return QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, patience) &&
               QTest::qWaitFor([&] { return log().contains(shell); }, patience) &&
               (m_backend == Headless ||
                QTest::qWaitFor([&] { return !window().isEmpty(); }, patience));
    }

    QString logPath() const { return m_home.path("runtime") + QStringLiteral("/weston.log"); }
    QString log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Inside X: the compositor's window on the X server.
    QString window() const
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--classname"),
                        QStringLiteral("weston")})
            .section(u'\n', 0, 0);
    }

    // The whole output as the compositor drew it.
    QImage screenshot() const
    {
        QTemporaryDir into;
        QProcess shooter;
        shooter.setWorkingDirectory(into.path());
        shooter.setProcessEnvironment(clientEnvironment());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(patience))
            return QImage();
        const QStringList shots =
            QDir(into.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
        return shots.isEmpty() ? QImage() : QImage(QDir(into.path()).filePath(shots.first()));
    }

    // For a client of this compositor, and of no X server.
    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment environment = m_home.environment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socketName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        return environment;
    }

private:
    const KaloHome& m_home;
    Backend m_backend;
    QString m_socketName;
    QProcess m_process;
};

} // namespace KaloProcessSupport
