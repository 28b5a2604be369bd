// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class UserDefaults;

// The install/open counter. Kalo tells an analytics endpoint that it was installed (once per
// settings store) and opened (every launch); with no endpoint configured it sends nothing.
struct AnalyticsConfiguration {
    QString installEventName;
    QString openEventName;
};

// The environment variable exists, whatever its value, when the process runs in a sandbox.
bool isSandboxed();
// "kalo2-<mas or nothing>-<version with '_' for '.'>", the stem of both event names.
QString analyticsBaseEventName(const QString& shortVersion, bool sandboxed);
AnalyticsConfiguration analyticsConfiguration(const QString& baseEventName);

class AnalyticsClient : public QObject
{
    Q_OBJECT
public:
    // The secret authenticates the account at the endpoint; it is sent only over https or to
    // this machine, never to another origin on a redirect, and never logged.
    AnalyticsClient(const QString& account, const QString& secret,
                    const AnalyticsConfiguration& configuration, const QUrl& endpoint,
                    UserDefaults& defaults, QObject* parent = nullptr);

    // Sends the install event if no earlier launch delivered it, then the open event.
    void trackLaunch();

    const AnalyticsConfiguration& configuration() const { return m_configuration; }
    bool isEnabled() const { return m_endpoint.isValid() && !m_endpoint.isEmpty(); }

signals:
    // One event has been answered, or has failed.
    void eventFinished(const QString& eventName, bool delivered);

private:
    void _send(const QString& eventName);

    QString m_account;
    QString m_secret;
    AnalyticsConfiguration m_configuration;
    QUrl m_endpoint;
    UserDefaults& m_defaults;
};
