// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActivationToken.h"

#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class GlobalKeyBinding;

// A key combination that reaches Kalo whichever program has the focus. The window system
// decides how: a key grab on X11, the desktop portal's global shortcuts on Wayland. Elsewhere
// there are no global keys; registering logs one line and binds nothing.
class GlobalHotKey final : public QObject
{
    Q_OBJECT
public:
    // The way this window system offers.
    explicit GlobalHotKey(const QString& identifier, QObject* parent = nullptr);
    // A given way; none for a window system without global keys.
    GlobalHotKey(const QString& identifier, std::unique_ptr<GlobalKeyBinding> binding,
                 QObject* parent = nullptr);
    ~GlobalHotKey() override;

    QString identifier() const { return m_identifier; }
    // The combination held now; none when nothing is bound.
    std::optional<QKeyCombination> key() const { return m_key; }

    // Releases the combination held before, then binds this one. False, with a log line, when
    // the window system has no global keys or the combination cannot be bound; where the
    // desktop answers later (the portal), true once it is asked, and its answer is logged.
    bool registerKey(QKeyCombination key);
    // Nothing happens when nothing is registered.
    void unregisterKey();

    // The "hotkey" setting: Qt's portable key-sequence text. No value, a null value, the empty
    // record of the registered default and text that names no key all bind nothing.
    static std::optional<QKeyCombination> keyFromSetting(const QVariant& value);
    static QString settingFromKey(QKeyCombination key);

signals:
    // The key was pressed; with the desktop's token for bringing a window forward, where the
    // desktop handed one.
    void activated(const ActivationToken& token);

private:
    QString m_identifier;
    std::unique_ptr<GlobalKeyBinding> m_binding;
    std::optional<QKeyCombination> m_key;
};
