// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// The parts of a line that are comments rather than calculation.
namespace Filter
{

// Drops quoted text with its quotes. An apostrophe and a double quote close each other, and an
// unclosed quote drops the rest of the line.
QString filterQuotes(QStringView text);
// The same without a copy for a text without quotes: a view of `text` then, else of `storage`.
QStringView filterQuotes(QStringView text, QString& storage);

// What follows the last colon; the whole text when it has none.
inline QStringView filterColon(QStringView text)
{
    const qsizetype colon = text.lastIndexOf(u':');
    return colon < 0 ? text : text.sliced(colon + 1);
}

} // namespace Filter
