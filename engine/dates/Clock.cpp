// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"

#include "TestClock.h"

#include <QMutex>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace
{

// The fixed instant, when one is. Read once per evaluation run, so a lock costs nothing.
class FixedInstant
{
public:
    FixedInstant()
    {
#ifdef KALO_TEST_HOOKS
        const QString setting = qEnvironmentVariable(TestClock::kEnvironmentVariable);
        if (setting.isEmpty())
            return;
        m_now = TestClock::fromSetting(setting);
        if (!m_now) {
            // A test that asked for a fixed clock must not run on the real one.
            std::fprintf(stderr, "%s: not a local date and time and a zone: %s\n",
                         TestClock::kEnvironmentVariable, qPrintable(setting));
            std::abort();
        }
#endif
    }

    std::optional<QDateTime> get()
    {
        const QMutexLocker locker(&m_mutex);
        return m_now;
    }

    void set(std::optional<QDateTime> now)
    {
        const QMutexLocker locker(&m_mutex);
        m_now = std::move(now);
    }

private:
    QMutex m_mutex;
    std::optional<QDateTime> m_now;
};

FixedInstant& fixedInstant()
{
    static FixedInstant instant;
    return instant;
}

} // namespace

namespace Clock
{

QDateTime now()
{
    if (std::optional<QDateTime> fixed = fixedInstant().get())
        return *fixed;
    return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone::systemTimeZone());
}

QTimeZone userZone()
{
    if (std::optional<QDateTime> fixed = fixedInstant().get())
        return fixed->timeZone();
    return QTimeZone::systemTimeZone();
}

} // namespace Clock

namespace TestClock
{

void fix(const QDateTime& now)
{
    const QTimeZone zone =
        now.timeSpec() == Qt::TimeZone ? now.timeZone() : QTimeZone::systemTimeZone();
    fixedInstant().set(now.toTimeZone(zone));
}

void release()
{
    fixedInstant().set(std::nullopt);
}

std::optional<QDateTime> fromSetting(QStringView setting)
{
    const qsizetype space = setting.indexOf(u' ');
    if (space < 0)
        return std::nullopt;
    const QTimeZone zone(setting.sliced(space + 1).trimmed().toLatin1());
    if (!zone.isValid())
        return std::nullopt;
    const QStringView local = setting.first(space);
    QDateTime now = QDateTime::fromString(local.toString(), Qt::ISODateWithMs);
    // Only a local time: an offset or a Z would say another zone than the one named.
    if (!now.isValid() || now.timeSpec() != Qt::LocalTime)
        return std::nullopt;
    now = QDateTime(now.date(), now.time(), zone);
    if (!now.isValid())
        return std::nullopt;
    return now;
}

} // namespace TestClock
