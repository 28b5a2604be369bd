// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontString.h"

#include "EditorFonts.h"

namespace FontString
{

std::optional<QFont> fontFromString(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const QString name = text.left(comma).trimmed();
    bool ok = false;
    // "13.7" reads as 13, as a whole size is what is written.
    const int size = int(text.mid(comma + 1).trimmed().toDouble(&ok));
    if (!ok || size <= 0 || name.isEmpty())
        return std::nullopt;
    return EditorFonts::namedFont(name, size);
}

QString stringFromFont(const QFont& font)
{
    return QStringLiteral("%1,%2").arg(font.family()).arg(int(EditorFonts::fontSize(font)));
}

} // namespace FontString
