// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The settings store with registered defaults: a key the user's settings do not hold answers
// with its registered default, which is never written to disk.
class UserDefaults
{
public:
    // The application's store (organisation "quellmark", application "kalo2").
    UserDefaults();
    // A store of its own, for tests.
    explicit UserDefaults(std::unique_ptr<QSettings> settings);

    void registerDefaults(const QVariantMap& defaults);
    const QVariantMap& registeredDefaults() const { return m_registered; }

    // The stored value, else the registered default, else an invalid value.
    QVariant objectForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Writes what is pending to disk, so that another process reads it.
    void synchronize();

    QSettings& settings() { return *m_settings; }

private:
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;
};
