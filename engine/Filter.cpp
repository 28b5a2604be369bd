// SPDX-License-Identifier: GPL-3.0-or-later
#include "Filter.h"

namespace Filter
{

QString filterQuotes(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'\'' || c == u'"')
            quoted = !quoted;
        else if (!quoted)
            kept.append(c);
    }
    return kept;
}

} // namespace Filter
