// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GlobalKeyBinding.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

// A key combination that reaches Kalo whichever program has the focus on X11: a passive grab
// on the root window, taken once for every state of Num Lock and Caps Lock, so that the key
// works however the lock keys stand. The key's own event is what the window manager later
// takes as the user's last action, so no token comes with it.
class X11KeyGrab final : public GlobalKeyBinding, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // The X connection of the application; none on another platform.
    static xcb_connection_t* applicationConnection();

    explicit X11KeyGrab(xcb_connection_t* connection, QObject* parent = nullptr);
    ~X11KeyGrab() override;

    // False, with a log line, when the key has no place on the keyboard, or another program
    // holds the combination.
    bool registerKey(QKeyCombination key) override;
    void unregisterKey() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };
    std::vector<Grab> _grabsFor(QKeyCombination key) const;
    std::uint16_t _numLockMask() const;

    xcb_connection_t* m_connection;
    std::uint32_t m_root = 0;
    std::uint16_t m_ignoredModifiers = 0;
    std::vector<Grab> m_held;
    bool m_filterInstalled = false;
};
