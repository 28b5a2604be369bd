// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

// A copy of the image in which every pixel takes the colour and keeps its own opacity: a black
// arrow becomes an arrow of that colour on the same transparent ground. The source stays as it
// is.
QImage tintImageWithColor(const QImage& image, const QColor& color);
