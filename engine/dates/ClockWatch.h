// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

class QSocketNotifier;
class QTimer;

// Says when results that read the clock may be out of date: when a deadline on the wall clock
// passes (midnight, the next minute), even if the computer slept through it, and when the
// system's clock is set (by hand, by the network time service). Armed only while a result
// depends on the clock: a watch without a deadline wakes nothing. Main thread.
//
// On Linux a timer file descriptor on the real-time clock with an absolute deadline does both:
// it fires at the deadline as the wall clock counts, asleep or not, and is cancelled when the
// clock is set. Elsewhere an ordinary timer counts the time until the deadline.
class ClockWatch : public QObject
{
    Q_OBJECT
public:
    explicit ClockWatch(QObject* parent = nullptr);
    ~ClockWatch() override;

    // Fires at `msSinceEpoch` on the engine's clock (Clock::now), or at once when that is past.
    // Replaces any earlier deadline.
    void armUntil(std::int64_t msSinceEpoch);
    void disarm();
    bool isArmed() const { return m_armed; }
    // The deadline armed, in milliseconds since 1970 on the engine's clock.
    std::int64_t deadline() const { return m_deadline; }

signals:
    // The deadline passed or the clock was set; the watch is disarmed until armed again.
    void clockMayHaveChanged();

private:
    void _fired();
    bool _armTimerFile(std::int64_t delayMs);

    bool m_armed = false;
    std::int64_t m_deadline = 0;
    int m_timerFile = -1;
    QSocketNotifier* m_timerFileNotifier = nullptr;
    QTimer* m_timer = nullptr;
};
