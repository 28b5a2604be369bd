// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

// A key combination that reaches Kalo whichever program has the focus: a passive grab on the
// X root window, taken once for every state of Num Lock and Caps Lock, so that the key works
// however the lock keys stand. Elsewhere than on X11 there are no global keys; registering
// logs one line and binds nothing.
class GlobalHotKey final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit GlobalHotKey(const QString& identifier, QObject* parent = nullptr);
    ~GlobalHotKey() override;

    QString identifier() const { return m_identifier; }
    // The combination held now; none when nothing is bound.
    std::optional<QKeyCombination> key() const { return m_key; }

    // Releases the combination held before, then grabs this one. False, with a log line, when
    // the display has no global keys, the key has no place on the keyboard, or another
    // program holds the combination.
    bool registerKey(QKeyCombination key);
    // Nothing happens when nothing is registered.
    void unregisterKey();

    // The "hotkey" setting: Qt's portable key-sequence text. No value, a null value, the empty
    // record of the registered default and text that names no key all bind nothing.
    static std::optional<QKeyCombination> keyFromSetting(const QVariant& value);
    static QString settingFromKey(QKeyCombination key);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Queued behind the key's own event, so that Qt has taken the key's time as the user's
    // last action and a window manager lets the window come forward.
    void activated();

private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };
    std::vector<Grab> _grabsFor(QKeyCombination key) const;
    std::uint16_t _numLockMask() const;

    QString m_identifier;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::optional<QKeyCombination> m_key;
    std::uint16_t m_ignoredModifiers = 0;
    std::vector<Grab> m_held;
    bool m_filterInstalled = false;
};
