// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

class UserDefaults;

// Where Kalo reaches the network: the notice feed, the help page, the appcast and the analytics
// endpoint, plus the analytics secret. The build options give the defaults (the maker's site,
// the secret); each can be overridden by a key of the settings store. The defaults are
// registered, never written, so a later build with another site takes effect. A build
// without a site has no addresses: an empty address turns its service off.
namespace ServiceSettings
{

inline const QString noticeFeedURLKey = QStringLiteral("noticeFeedURL");
inline const QString helpURLKey = QStringLiteral("helpURL");
inline const QString appcastURLKey = QStringLiteral("appcastURL");
inline const QString analyticsURLKey = QStringLiteral("analyticsURL");
inline const QString analyticsSecretKey = QStringLiteral("analyticsSecret");

QVariantMap registeredDefaults();

// Each empty when none is configured.
QUrl noticeFeedURL(const UserDefaults& defaults);
QUrl helpURL(const UserDefaults& defaults);
QUrl appcastURL(const UserDefaults& defaults);
// Empty when no endpoint is configured: then nothing is sent.
QUrl analyticsURL(const UserDefaults& defaults);
// Never log it.
QString analyticsSecret(const UserDefaults& defaults);

// One line for the log naming the services that no address turns on (notice feed, update
// check, analytics); empty when every one has its address.
QString unconfiguredServicesNote(const UserDefaults& defaults);

} // namespace ServiceSettings
