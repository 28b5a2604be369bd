// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QMenu;
class QWidget;

// Where Kalo's other windows open: over the window the user is looking at.
namespace WindowPlacement
{

// The top-left corner of a window of `size` centred on `over`, then moved as little as it takes
// to show whole on `screen` (a screen's available area); where it is larger, its top-left
// corner stays on the screen.
QPoint centredOn(const QSize& size, const QRect& over, const QRect& screen);

// Centres a window that is not showing on `over`, Kalo's window (none: the primary screen),
// within the available area of the screen that holds it. A window that already shows stays
// where the user put it. Where the desktop alone places windows (Wayland), `over` becomes its
// transient parent instead, which the desktop places it over.
void centreOnWindow(QWidget* window, const QWidget* over);

// Opens a menu at a point on the screen, as a popup of the window it drops from: on Wayland a
// menu without one opens as a window of its own, which the desktop places where it likes. From
// the keyboard its first item is chosen, so that the arrows and Return work at once.
void popUpMenu(QMenu* menu, const QWidget* from, const QPoint& at, bool fromKeyboard);

} // namespace WindowPlacement
