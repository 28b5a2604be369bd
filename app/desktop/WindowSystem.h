// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which window system Kalo speaks to, for the few things that differ between them: how a
// global key is bound, how a token from the desktop is used, whether a window knows and can
// choose its place on the screen.
namespace WindowSystem
{

enum class Kind {
    X11,
    Wayland,
    // The offscreen platform of the tests, or anything else.
    Other,
};

Kind current();

// False on Wayland, where the compositor alone places windows and tells no client where.
bool windowsKnowTheirPlace();

} // namespace WindowSystem
