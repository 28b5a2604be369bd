// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivationToken.h"

#include <QtGlobal>

#include <algorithm>

namespace
{

const QString activationTokenKey = QStringLiteral("activation-token");
const QString desktopStartupIdKey = QStringLiteral("desktop-startup-id");

// Tokens come from other processes and end up in the environment and in X properties and
// messages. Those desktops make are short runs of visible ASCII; anything else is refused.
constexpr qsizetype longestToken = 512;

QString tokenOrEmpty(const QString& text)
{
    const bool plausible =
        text.size() <= longestToken && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.unicode() > 0x20 && c.unicode() < 0x7f;
        });
    return plausible ? text : QString();
}

} // namespace

ActivationToken::ActivationToken(const QString& xdgActivationToken, const QString& desktopStartupId)
    : m_xdgActivationToken(tokenOrEmpty(xdgActivationToken)),
      m_desktopStartupId(tokenOrEmpty(desktopStartupId))
{
}

ActivationToken ActivationToken::fromEnvironment()
{
    return ActivationToken(qEnvironmentVariable("XDG_ACTIVATION_TOKEN"),
                           qEnvironmentVariable("DESKTOP_STARTUP_ID"));
}

ActivationToken ActivationToken::fromPlatformData(const QVariantMap& platformData)
{
    const auto text = [&](const QString& key) {
        const QVariant value = platformData.value(key);
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    return ActivationToken(text(activationTokenKey), text(desktopStartupIdKey));
}

QVariantMap ActivationToken::platformData() const
{
    QVariantMap data;
    if (!m_xdgActivationToken.isEmpty())
        data.insert(activationTokenKey, m_xdgActivationToken);
    if (!m_desktopStartupId.isEmpty())
        data.insert(desktopStartupIdKey, m_desktopStartupId);
    return data;
}
