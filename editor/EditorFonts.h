// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringView>

// Sizes in this editor are in the unit the font was made with: a font given in pixels keeps
// pixels (the editor's own defaults, so that a size means the same as the other geometry), a
// font given in points keeps points.
namespace EditorFonts
{

inline double fontSize(const QFont& font)
{
    return font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF();
}

inline QFont fontWithSize(QFont font, double size)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(size)));
    else
        font.setPointSizeF(size);
    return font;
}

// A named font at a size in pixels.
inline QFont namedFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace EditorFonts
