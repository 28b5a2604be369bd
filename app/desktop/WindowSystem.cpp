// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSystem.h"

#include <QGuiApplication>

namespace WindowSystem
{

Kind current()
{
    if (!qGuiApp)
        return Kind::Other;
    // "wayland", or one of the plugin's variants such as "wayland-egl".
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return Kind::X11;
    if (platform.startsWith(QLatin1String("wayland")))
        return Kind::Wayland;
    return Kind::Other;
}

bool windowsKnowTheirPlace()
{
    return current() != Kind::Wayland;
}

} // namespace WindowSystem
