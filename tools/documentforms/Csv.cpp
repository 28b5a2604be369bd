// SPDX-License-Identifier: GPL-3.0-or-later
#include "Csv.h"

#include <algorithm>

namespace Csv
{

QString field(QStringView text)
{
    const bool quoted = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u',' || c == u'"' || c == u'\r' || c == u'\n' || c == u'\t' || c == u';';
    });
    if (!quoted)
        return text.toString();
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

} // namespace Csv
