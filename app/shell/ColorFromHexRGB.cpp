// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorFromHexRGB.h"

#include <algorithm>
#include <cstdint>
#include <limits>

QColor colorFromHexRGB(QAnyStringView text)
{
    const QString string = text.toString();
    qsizetype at = 0;
    if (string.size() >= 2 && string[0] == u'0' && (string[1] == u'x' || string[1] == u'X'))
        at = 2;
    std::uint64_t value = 0;
    qsizetype digits = 0;
    for (; at < string.size(); ++at, ++digits) {
        const char16_t c = string[at].unicode();
        int v;
        if (c >= u'0' && c <= u'9')
            v = c - u'0';
        else if (c >= u'a' && c <= u'f')
            v = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            v = c - u'A' + 10;
        else
            break;
        // Too many digits read as the largest value, as a scanner saturates.
        value = std::min<std::uint64_t>(value * 16 + std::uint64_t(v),
                                        std::numeric_limits<std::uint32_t>::max());
    }
    const auto v = std::uint32_t(value);
    // The digits read decide the form, not the text's length: "0x888888" is RRGGBB, and so is
    // "888888" followed by anything that is not a digit.
    if (digits > 6)
        return QColor(int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff));
    return QColor(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff));
}
