// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

class UserDefaults;

// Where Kalo reaches the network: the notice feed, the help page, the appcast and the analytics
// endpoint, plus the analytics secret. The build options give the defaults (the maker's site,
// the secret); each can be overridden by a key of the settings store. The defaults are
// registered, never written, so a later build with another site takes effect.
namespace ServiceSettings
{

inline const QString noticeFeedURLKey = QStringLiteral("noticeFeedURL");
inline const QString helpURLKey = QStringLiteral("helpURL");
inline const QString appcastURLKey = QStringLiteral("appcastURL");
inline const QString analyticsURLKey = QStringLiteral("analyticsURL");
inline const QString analyticsSecretKey = QStringLiteral("analyticsSecret");

QVariantMap registeredDefaults();

QUrl noticeFeedURL(const UserDefaults& defaults);
QUrl helpURL(const UserDefaults& defaults);
QUrl appcastURL(const UserDefaults& defaults);
// Empty when no endpoint is configured: then nothing is sent.
QUrl analyticsURL(const UserDefaults& defaults);
// Never log it.
QString analyticsSecret(const UserDefaults& defaults);

// Only these are handed to the browser or fetched: a setting or a download could otherwise
// name a local file or a program's own scheme.
bool isWebAddress(const QUrl& url);

} // namespace ServiceSettings
