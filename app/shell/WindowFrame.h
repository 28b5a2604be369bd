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

// A frame that lies off every screen (a monitor unplugged since, a smaller one) moved back
// onto the screen it overlaps most, or the first one: as little as it takes to bring it all
// into that screen's available area, shrunk where it is larger, never below the minimum.
QRect frameOnScreens(const QRect& frame, const QList<QRect>& screens, const QSize& minimum);

} // namespace WindowFrame
