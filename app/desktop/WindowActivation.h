// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActivationToken.h"
#include "WindowSystem.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// Brings a window of Kalo forward at a request from elsewhere (a second launch, the global key)
// with the token the desktop handed along, so that a desktop that keeps programs from stealing
// the focus lets the window have it: the user did ask, only not in Kalo.
namespace WindowActivation
{

// `show` shows and activates the window and returns it, or returns none when it hid the
// window instead (the key that closes the panel). On Wayland the xdg-activation token is in
// the environment while `show` runs, where Qt looks for it when it activates a window, and
// gone afterwards. On X11, once the window shows, it carries the startup id, the window manager
// is asked to activate it as of the launch's time, and the launch's busy feedback is ended.
void bringForward(const ActivationToken& token, const std::function<QWidget*()>& show,
                  WindowSystem::Kind windowSystem = WindowSystem::current());

// The X server time of the user's action that a startup id names after "_TIME"; none when it
// names none.
std::optional<std::uint32_t> timestampFromStartupId(const QString& startupId);

} // namespace WindowActivation
