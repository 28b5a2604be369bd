// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Comma-separated values as RFC 4180 writes them: records end with CR LF, and a field that
// holds a comma, a double quote, a line break, a tab or a semicolon is put in double quotes,
// its quotes doubled. Tabs and semicolons are quoted too, as spreadsheets set to a language
// that separates with them would split there.
namespace Csv
{

QString field(QStringView text);
inline constexpr QStringView recordEnd = u"\r\n";

} // namespace Csv
