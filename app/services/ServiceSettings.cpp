// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceSettings.h"

#include "UserDefaults.h"

// Build options; without a site Kalo contacts no one.
#ifndef KALO_WEB_SITE
#define KALO_WEB_SITE ""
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

// An address on the site; none without a site.
QString onSite(const QString& path)
{
    const QString address = site();
    return address.isEmpty() ? QString() : address + path;
}

} // namespace

QVariantMap registeredDefaults()
{
    return {
        {noticeFeedURLKey, onSite(QStringLiteral("/files/kalo2.json"))},
        {helpURLKey, onSite(QStringLiteral("/help2/"))},
        {appcastURLKey, onSite(QStringLiteral("/files/kalo2-appcast.json"))},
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

QString unconfiguredServicesNote(const UserDefaults& defaults)
{
    QStringList off;
    if (noticeFeedURL(defaults).isEmpty())
        off << QStringLiteral("notice feed");
    if (appcastURL(defaults).isEmpty())
        off << QStringLiteral("update check");
    if (analyticsURL(defaults).isEmpty())
        off << QStringLiteral("analytics");
    if (off.isEmpty())
        return QString();
    QString note = QStringLiteral("No address configured, so off: ") + off.join(u", ");
    if (off.size() == 3)
        note += QStringLiteral("; Kalo contacts no one");
    return note;
}

} // namespace ServiceSettings
