// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// The dock window's frame as the settings store keeps it under "mainwindow": "x y width
// height" in screen pixels, top-left origin.
namespace WindowFrame
{

QString stringFromFrame(const QRect& frame);
// None for text that does not hold four whole numbers with a positive size.
std::optional<QRect> frameFromString(const QString& text);

// A frame that shows whole on the screens (their available areas) stays as it is. Any other
// (saved at another scale factor or resolution, on a monitor unplugged since) goes into the
// available area of the screen it overlaps most, or the nearest one: moved as little as it
// takes, shrunk where it is larger, never below the minimum.
QRect frameOnScreens(const QRect& frame, const QList<QRect>& screens, const QSize& minimum);

} // namespace WindowFrame
