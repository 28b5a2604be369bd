// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActivationToken.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QLockFile;

// Makes sure one Kalo owns the document. The first process to claim takes the session-bus name
// "com.quellmark.kalo2" and the lock file; a later one asks the owner to come forward and is
// told to exit. Releasing hands both back, so that a mode switch can start its successor.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quellmark.kalo2.Instance")

public:
    // On the session bus, with the lock file in the runtime directory.
    explicit SingleInstance(QObject* parent = nullptr);
    SingleInstance(const QDBusConnection& bus, const QString& lockFilePath,
                   QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process now owns the document. False when another Kalo does; that one
    // has been asked to come forward where it shares this session bus, handed the token the
    // desktop gave this launch, so that it may take the focus. A Kalo that is ending is waited
    // for a few seconds, so that a launch right after a quit or a mode switch starts once the
    // document is saved instead of giving up.
    //
    // A launch that stands for the global key (a keyboard shortcut of the desktop's own that
    // runs Kalo with --hotkey) asks the owner for what the key does instead: in menu-bar mode
    // the panel opens or closes.
    enum class Request { ComeForward, HotKey };
    bool claim(const ActivationToken& launchToken = {}, Request request = Request::ComeForward);
    // Gives up the name and the lock; claim() may take them again.
    void release();
    // Gives up the name but keeps the lock, for a Kalo that is ending: a launch meanwhile no
    // longer asks it to come forward but waits for the lock, which goes once the document is
    // saved.
    void releaseName();
    bool isOwner() const { return m_owner; }

    // Called when another launch asks this one to come forward, with the token its desktop
    // handed it; an empty one from a launch that had none, or from an older Kalo.
    using ActivateRequest = std::function<void(const ActivationToken&)>;
    const ActivateRequest& activateRequested() const { return m_activateRequested; }
    void setActivateRequested(ActivateRequest callback)
    {
        m_activateRequested = std::move(callback);
    }
    // Called when a launch stands for the global key, with its token.
    void setHotKeyRequested(ActivateRequest callback) { m_hotKeyRequested = std::move(callback); }
    // Called when the desktop's search hands a line to add to the document (and to come
    // forward with the token).
    using AppendRequest = std::function<void(const QString& line, const ActivationToken&)>;
    void setAppendRequested(AppendRequest callback) { m_appendRequested = std::move(callback); }

public slots:
    // What every Kalo has answered; a launch without a token still calls it.
    Q_SCRIPTABLE void activate();
    // The same with org.freedesktop.Application's platform data: "activation-token",
    // "desktop-startup-id".
    Q_SCRIPTABLE void activateWithPlatformData(const QVariantMap& platformData);
    // What the global key does.
    Q_SCRIPTABLE void hotKey(const QVariantMap& platformData);
    // Adds the line at the end of the document and comes forward.
    Q_SCRIPTABLE void appendLine(const QString& line, const QVariantMap& platformData);

private:
    bool _registerName();
    void _unregisterName();
    bool _activateOwner(const ActivationToken& launchToken, Request request,
                        const QDeadlineTimer& deadline);

    QDBusConnection m_bus;
    std::unique_ptr<QLockFile> m_lock;
    bool m_ownsName = false;
    bool m_owner = false;
    ActivateRequest m_activateRequested;
    ActivateRequest m_hotKeyRequested;
    AppendRequest m_appendRequested;
};
