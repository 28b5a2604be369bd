// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloPalette.h"

#include <QObject>
#include <QString>

class DesktopColorScheme;

// Kalo's appearance: the user's choice ("Match the desktop", "Light", "Dark") set on the
// palette, following the desktop where the choice says so: the settings portal's colour
// scheme, and where it states none, whether the desktop's palette is dark. Qt's own widgets
// (menus, dialogs, the preferences, scroll bars) are given a palette of the same kind when the
// desktop's is of the other.
class AppearanceController final : public QObject
{
    Q_OBJECT
public:
    enum Preference { MatchDesktop, Light, Dark };
    Q_ENUM(Preference)

    // Neither is owned; both outlive the controller.
    AppearanceController(KaloPalette& palette, DesktopColorScheme& desktop,
                         QObject* parent = nullptr);
    ~AppearanceController() override;

    Preference preference() const { return m_preference; }
    void setPreference(Preference preference);

    // What the desktop asks for now.
    KaloPalette::Appearance desktopAppearance() const;
    // Whether Qt's widgets have a palette of Kalo's instead of the desktop's.
    bool overridesWidgetPalette() const { return m_overridesWidgetPalette; }

    // The "appearance" setting: "desktop", "light" or "dark"; anything else matches the
    // desktop.
    static Preference preferenceFromSetting(const QString& value);
    static QString settingFromPreference(Preference preference);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _apply();
    bool _desktopPaletteIsDark() const;

    KaloPalette& m_palette;
    DesktopColorScheme& m_desktop;
    Preference m_preference = MatchDesktop;
    bool m_overridesWidgetPalette = false;
    // The desktop's palette as it was before Kalo put its own in place.
    mutable bool m_desktopPaletteDark = false;
    bool m_applying = false;
};
