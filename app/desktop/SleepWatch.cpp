// SPDX-License-Identifier: GPL-3.0-or-later
#include "SleepWatch.h"

namespace
{

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSignal = QStringLiteral("PrepareForSleep");

} // namespace

SleepWatch::SleepWatch(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    // By the service's name, so only logind itself is heard, and again when it restarts.
    m_watching = m_bus.isConnected() && m_bus.connect(kService, kPath, kInterface, kSignal, this,
                                                      SLOT(_prepareForSleep(bool)));
}

SleepWatch::~SleepWatch()
{
    if (m_watching)
        m_bus.disconnect(kService, kPath, kInterface, kSignal, this, SLOT(_prepareForSleep(bool)));
}

void SleepWatch::_prepareForSleep(bool start)
{
    if (!start)
        emit resumed();
}
