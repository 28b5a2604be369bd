// SPDX-License-Identifier: GPL-3.0-or-later
#include "Filter.h"

namespace Filter
{

namespace
{

// Returns text.size() when no quote is left, which callers use as the end marker. `from` may equal
// the size, as it does after a quote in last position.
qsizetype nextQuote(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'\'' || text[i] == u'"')
            return i;
    }
    return text.size();
}

} // namespace

QStringView filterQuotes(QStringView text, QString& storage)
{
    qsizetype quote = nextQuote(text, 0);
    if (quote == text.size())
        return text;
    storage.clear();
    storage.reserve(quote);
    qsizetype keptFrom = 0;
    // Each pass keeps what stands before a quote and skips to the quote that closes it.
    while (quote < text.size()) {
        storage.append(text.sliced(keptFrom, quote - keptFrom));
        const qsizetype closing = nextQuote(text, quote + 1);
        // For `a "b" c` the quotes are at 2 and 4, so "a " is kept and keptFrom becomes 5. An
        // unclosed quote puts keptFrom at size + 1, so both later uses test it against the size
        // before slicing.
        keptFrom = closing + 1;
        quote = keptFrom < text.size() ? nextQuote(text, keptFrom) : text.size();
    }
    if (keptFrom < text.size())
        storage.append(text.sliced(keptFrom));
    return storage;
}

QString filterQuotes(QStringView text)
{
    QString storage;
    const QStringView kept = filterQuotes(text, storage);
    // Equal data pointers mean that the view still refers to `text` and storage was never filled.
    return kept.data() == text.data() ? kept.toString() : storage;
}

} // namespace Filter
