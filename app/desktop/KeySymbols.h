// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>

// Qt's keys as the X11 and xkbcommon keyboard maps name them: keysyms, the numbers both share,
// and their names, which the desktop portal's shortcuts speak.
namespace KeySymbols
{

using Keysym = std::uint32_t;

// The keysym of the key as Qt names it: a letter in its capital form. None for a key that a
// global shortcut is not likely to use.
std::optional<Keysym> keysymForKey(Qt::Key key);

// The keysym's name without xkbcommon's XKB_KEY_ prefix: "K", "F5", "Return", "comma".
QString nameOfKeysym(Keysym keysym);

} // namespace KeySymbols
