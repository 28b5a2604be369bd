// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>

// Says when the computer has woken from sleep, as logind announces it on the system bus:
// org.freedesktop.login1.Manager's PrepareForSleep, with false on the way back. Where no logind
// answers nothing is said, and the engine's clock watch still sees the deadlines that passed
// while the computer slept.
class SleepWatch final : public QObject
{
    Q_OBJECT
public:
    // The system bus in Kalo, a private one with a stand-in in tests.
    explicit SleepWatch(const QDBusConnection& bus, QObject* parent = nullptr);
    ~SleepWatch() override;

    // Whether the bus took the subscription.
    bool isWatching() const { return m_watching; }

signals:
    void resumed();

private slots:
    void _prepareForSleep(bool start);

private:
    QDBusConnection m_bus;
    bool m_watching = false;
};
