// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PortalSetting.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// Which window buttons stand at which end of a title bar, each end's in their order on the
// screen from left to right.
struct WindowButtonLayout {
    enum Button { Close, Minimise, Zoom };

    QList<Button> left{Close, Minimise, Zoom};
    QList<Button> right;

    // The form GNOME's "button-layout" takes: the left end's buttons, a colon, the right end's,
    // each a list separated by commas in their order on the screen: "appmenu:minimize,maximize,
    // close". Names of no window button (appmenu, menu, icon, spacer) stand for nothing here; a
    // button named twice stands at its first place. None for a text that states nothing (empty
    // or blanks).
    static std::optional<WindowButtonLayout> fromString(const QString& text);

    friend bool operator==(const WindowButtonLayout&, const WindowButtonLayout&) = default;
};

// The desktop's own button layout, through the settings portal: "button-layout" of
// "org.gnome.desktop.wm.preferences", followed while Kalo runs. Where the portal states none,
// the layout Kalo has always had: close, minimise and zoom at the left.
class DesktopButtonLayout final : public QObject
{
    Q_OBJECT
public:
    explicit DesktopButtonLayout(const QDBusConnection& bus, QObject* parent = nullptr);

    void read() { m_setting.read(); }
    void waitForAnswer() { m_setting.waitForAnswer(); }
    WindowButtonLayout layout() const;

signals:
    void changed();

private:
    PortalSetting m_setting;
};
