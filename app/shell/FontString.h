// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

#include <optional>

// Fonts in the settings: a name and a whole size separated by a comma, "Helvetica, 18". Sizes
// count in the editor's unit, pixels, which the rest of its geometry uses as points.
namespace FontString
{

// None for text without a comma or without a positive size. A name the system lacks gives
// the nearest face the font configuration offers, at the size asked for.
std::optional<QFont> fontFromString(const QString& text);
// "Name,Size", the size truncated toward zero.
QString stringFromFont(const QFont& font);

} // namespace FontString
