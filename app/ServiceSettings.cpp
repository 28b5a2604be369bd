// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceSettings.h"

#include "UserDefaults.h"

// Build options; the site's default is a reserved example domain that contacts no one.
#ifndef KALO_WEB_SITE
#define KALO_WEB_SITE "https://www.example.com"
#endif
#ifndef KALO_ANALYTICS_SECRET
#define KALO_ANALYTICS_SECRET ""
#endif

namespace ServiceSettings
{

namespace
{

QString site()
{
    QString address = QStringLiteral(KALO_WEB_SITE);
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

// The notice feed starts before the defaults are registered, so the answer never depends on
// that having happened.
QString stringForKey(const UserDefaults& defaults, const QString& key)
{
    const QVariant value = defaults.objectForKey(key);
    return value.isValid() ? value.toString() : registeredDefaults().value(key).toString();
}

QUrl urlForKey(const UserDefaults& defaults, const QString& key)
{
    return QUrl(stringForKey(defaults, key).trimmed(), QUrl::StrictMode);
}

} // namespace

QVariantMap registeredDefaults()
{
    return {
        {noticeFeedURLKey, site() + QStringLiteral("/files/kalo2.json")},
        {helpURLKey, site() + QStringLiteral("/help2/")},
        {appcastURLKey, site() + QStringLiteral("/files/kalo2-appcast.json")},
        {analyticsURLKey, QString()},
        {analyticsSecretKey, QStringLiteral(KALO_ANALYTICS_SECRET)},
    };
}

QUrl noticeFeedURL(const UserDefaults& defaults)
{
    return urlForKey(defaults, noticeFeedURLKey);
}

QUrl helpURL(const UserDefaults& defaults)
{
    return urlForKey(defaults, helpURLKey);
}

QUrl appcastURL(const UserDefaults& defaults)
{
    return urlForKey(defaults, appcastURLKey);
}

QUrl analyticsURL(const UserDefaults& defaults)
{
    return urlForKey(defaults, analyticsURLKey);
}

QString analyticsSecret(const UserDefaults& defaults)
{
    return stringForKey(defaults, analyticsSecretKey);
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace ServiceSettings
