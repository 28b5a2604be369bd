// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// Trimming that leaves line breaks alone: tab and the Unicode space separators (Zs) only.
// QStringView::trimmed() would also strip vertical tab, form feed and line separators, which
// are ordinary characters inside one line of a calculation.
namespace WhiteSpace
{

inline bool isWhiteSpace(char16_t c)
{
    if (c == u' ' || c == u'\t')
        return true;
    if (c < 0x00A0)
        return false;
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

inline QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhiteSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isWhiteSpace(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace WhiteSpace
