// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Where the menu-bar panel goes: a white body with an arrow that points at the tray icon from
// a little distance. Pure geometry, so that every rule can be checked without a screen.
namespace PanelPlacement
{

constexpr int distance = 5;
constexpr int arrowBaseWidth = 20;
constexpr int arrowHeight = 10;
constexpr int cornerRadius = 5;
// The arrow's middle keeps this far from the body's ends, so it never cuts into a corner.
constexpr int arrowInset = cornerRadius + arrowBaseWidth / 2;
// Less room than half the body plus this, right of the icon, and the body extends to the left.
constexpr int rightEdgeRoom = 20;

struct Placement {
    // The window on the screen: the body and the arrow's strip.
    QRect frame;
    // The body inside the window; the content fills it.
    QRect body;
    // The tip of the arrow inside the window.
    QPoint arrowTip;
    // The body extends to the left of the icon, with the arrow near its right end.
    bool extendsLeft = false;
    // The icon is in the lower half of the screen: the panel opens above it, arrow down.
    bool above = false;
};

// icon: the tray icon's place on the screen, when known; screen and available: the frame and
// the free area (without panels) of the screen that holds it; content: the body's size.
Placement place(const std::optional<QRect>& icon, const QRect& screen, const QRect& available,
                const QSize& content);

} // namespace PanelPlacement
