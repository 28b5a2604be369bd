// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Screen readers meet each of Kalo's own windows (the dock window, the panel, Preferences, Kalo
// Help, Earlier Versions) as a frame with its title, as they meet any application's window,
// instead of as an unnamed filler. Installed once; later calls do nothing.
namespace WindowAccessibility
{

void install();

} // namespace WindowAccessibility
