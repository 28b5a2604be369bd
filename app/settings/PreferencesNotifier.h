// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// "PreferencesChangesNotification": one object for the whole application, owned by the
// application delegate and handed to whoever changes settings (the preferences window) or
// must follow them. Posting after a setting has been written lets every listener re-read the
// store; the notice carries nothing, as listeners read what they need.
class PreferencesNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Called after a change of a setting has been written to the settings store.
    void postPreferencesChanges() { emit preferencesChanged(); }

signals:
    void preferencesChanged();
};
