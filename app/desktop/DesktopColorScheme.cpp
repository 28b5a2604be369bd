// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopColorScheme.h"

DesktopColorScheme::DesktopColorScheme(const QDBusConnection& bus, QObject* parent)
    : QObject(parent),
      m_setting(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"))
{
    connect(&m_setting, &PortalSetting::changed, this, &DesktopColorScheme::changed);
}

DesktopColorScheme::~DesktopColorScheme() = default;

std::optional<DesktopColorScheme::Scheme> DesktopColorScheme::scheme() const
{
    if (!m_setting.value())
        return std::nullopt;
    return schemeFromValue(*m_setting.value());
}

DesktopColorScheme::Scheme DesktopColorScheme::schemeFromValue(const QVariant& value)
{
    const QVariant bare = PortalSetting::unwrapped(value);
    // The portal sends an unsigned 32-bit number; anything else says nothing.
    const QMetaType type = bare.metaType();
    const bool integer =
        type == QMetaType::fromType<uint>() || type == QMetaType::fromType<int>() ||
        type == QMetaType::fromType<uchar>() || type == QMetaType::fromType<qulonglong>() ||
        type == QMetaType::fromType<qlonglong>();
    const qlonglong number = integer ? bare.toLongLong() : -1;
    if (number < NoPreference || number > PreferLight)
        return NoPreference;
    return Scheme(number);
}
