// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClockWatch.h"

#include "Clock.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <chrono>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

ClockWatch::ClockWatch(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_LINUX
    m_timerFile = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFile >= 0) {
        m_timerFileNotifier = new QSocketNotifier(m_timerFile, QSocketNotifier::Read, this);
        m_timerFileNotifier->setEnabled(false);
        connect(m_timerFileNotifier, &QSocketNotifier::activated, this, &ClockWatch::_fired);
        return;
    }
#endif
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &ClockWatch::_fired);
}

ClockWatch::~ClockWatch()
{
#ifdef Q_OS_LINUX
    if (m_timerFile >= 0) {
        delete m_timerFileNotifier;
        ::close(m_timerFile);
    }
#endif
}

void ClockWatch::armUntil(std::int64_t msSinceEpoch)
{
    m_armed = true;
    m_deadline = msSinceEpoch;
    // The engine's clock may be a test's fixed one: what counts is how long until the deadline
    // on it, counted from now on the system's clock.
    const std::int64_t delayMs =
        std::max<std::int64_t>(0, msSinceEpoch - Clock::now().toMSecsSinceEpoch());
    if (m_timerFile >= 0 && _armTimerFile(delayMs))
        return;
    if (m_timer == nullptr) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &ClockWatch::_fired);
    }
    m_timer->start(std::chrono::milliseconds(std::min<std::int64_t>(delayMs, INT32_MAX)));
}

void ClockWatch::disarm()
{
    m_armed = false;
#ifdef Q_OS_LINUX
    if (m_timerFile >= 0) {
        const itimerspec none{};
        timerfd_settime(m_timerFile, 0, &none, nullptr);
        m_timerFileNotifier->setEnabled(false);
    }
#endif
    if (m_timer != nullptr)
        m_timer->stop();
}

bool ClockWatch::_armTimerFile(std::int64_t delayMs)
{
#ifdef Q_OS_LINUX
    timespec realNow{};
    clock_gettime(CLOCK_REALTIME, &realNow);
    const std::int64_t atNs = std::int64_t(realNow.tv_sec) * 1'000'000'000 + realNow.tv_nsec +
                              std::max<std::int64_t>(delayMs, 0) * 1'000'000 +
                              // A deadline of now would disarm the timer: one nanosecond later.
                              1;
    itimerspec at{};
    at.it_value.tv_sec = time_t(atNs / 1'000'000'000);
    at.it_value.tv_nsec = long(atNs % 1'000'000'000);
    if (timerfd_settime(m_timerFile, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr) !=
        0)
        return false;
    m_timerFileNotifier->setEnabled(true);
    return true;
#else
    Q_UNUSED(delayMs);
    return false;
#endif
}

void ClockWatch::_fired()
{
#ifdef Q_OS_LINUX
    if (m_timerFile >= 0) {
        // Expired, or cancelled (ECANCELED) because the clock was set: either way the results
        // are to be looked at again. Reading empties the descriptor.
        std::uint64_t expirations = 0;
        const ssize_t got = ::read(m_timerFile, &expirations, sizeof expirations);
        if (got < 0 && errno == EAGAIN)
            return;
        m_timerFileNotifier->setEnabled(false);
    }
#endif
    if (!m_armed)
        return;
    m_armed = false;
    emit clockMayHaveChanged();
}
