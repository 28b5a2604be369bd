// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

// Runs the stand-in Kalo (singleinstance_rival) and collects what it reports.
class RivalProcess
{
public:
    explicit RivalProcess(const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(KALO_TEST_RIVAL));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~RivalProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Starts it and waits for its verdict, "owner" or "other".
    QString start()
    {
        m_process.start();
        if (!m_process.waitForStarted())
            return QStringLiteral("failed to start");
        // A guard against a hang, not a speed limit.
        QDeadlineTimer deadline(30000);
        while (lines().isEmpty() && !deadline.hasExpired() &&
               m_process.state() != QProcess::NotRunning)
            QTest::qWait(20); // and answer its calls meanwhile

        return lines().value(0, QStringLiteral("no answer"));
    }
    QStringList lines()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output.split(u'\n', Qt::SkipEmptyParts);
    }
    bool saw(const QString& line) { return lines().contains(line); }
    void send(const QByteArray& command) { m_process.write(command + '\n'); }
    // Waits for its end, which may already have been seen while it was waited for.
    bool waitForExit()
    {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished();
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QString m_output;
};
