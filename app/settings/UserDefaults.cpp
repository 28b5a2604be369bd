// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserDefaults.h"

UserDefaults::UserDefaults()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("quellmark"), QStringLiteral("kalo2")))
{
}

UserDefaults::UserDefaults(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto entry = defaults.constBegin(); entry != defaults.constEnd(); ++entry)
        m_registered.insert(entry.key(), entry.value());
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    const QVariant stored = m_settings->value(key);
    return stored.isValid() ? stored : m_registered.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const
{
    return objectForKey(key).toBool();
}

QString UserDefaults::stringForKey(const QString& key) const
{
    return objectForKey(key).toString();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    bool ok = false;
    const qint64 value = objectForKey(key).toLongLong(&ok);
    return ok ? value : 0;
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    m_settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    m_settings->remove(key);
}

void UserDefaults::synchronize()
{
    m_settings->sync();
}
