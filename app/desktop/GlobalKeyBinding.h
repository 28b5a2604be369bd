// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActivationToken.h"

#include <QKeyCombination>
#include <QObject>

// One way of binding a key combination for the whole desktop, whichever program has the
// focus: an X11 key grab, or the desktop portal's global shortcuts on Wayland.
class GlobalKeyBinding : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Lets go of the combination held before, then binds this one. False, with a log line,
    // when it cannot be bound; a way that hears back from the desktop later logs then.
    virtual bool registerKey(QKeyCombination key) = 0;
    // Nothing happens when nothing is bound.
    virtual void unregisterKey() = 0;

signals:
    // The user pressed the combination; the desktop's token for the window to come forward
    // with, where it handed one.
    void activated(const ActivationToken& token);
};
