// SPDX-License-Identifier: GPL-3.0-or-later
#include "Paragraph.h"

namespace Paragraph
{

Bounds paragraphBoundsAt(QStringView text, qsizetype index)
{
    const qsizetype length = text.size();
    index = qBound(qsizetype(0), index, length);
    // The LF of a CR LF pair belongs to the paragraph that its CR ends.
    if (index > 0 && index < length && text[index] == u'\n' && text[index - 1] == u'\r')
        --index;
    qsizetype start = index;
    while (start > 0 && !isParagraphTerminator(text[start - 1].unicode()))
        --start;
    // Every character of a line is looked at here, so the test is one comparison for nearly all.
    const char16_t* units = text.utf16();
    qsizetype contentsEnd = index;
    while (contentsEnd < length) {
        const char16_t c = units[contentsEnd];
        if ((c <= u'\r' || c == 0x2029) && isParagraphTerminator(c))
            break;
        ++contentsEnd;
    }
    qsizetype end = contentsEnd;
    if (end < length)
        end += (text[end] == u'\r' && end + 1 < length && text[end + 1] == u'\n') ? 2 : 1;
    return {start, end, contentsEnd};
}

std::uint64_t paragraphCount(QStringView text)
{
    std::uint64_t count = 0;
    qsizetype position = 0;
    while (position < text.size()) {
        position = paragraphBoundsAt(text, position).end;
        ++count;
    }
    return count;
}

std::uint64_t paragraphIndexForCharacterIndex(QStringView text, std::uint64_t characterIndex)
{
    if (characterIndex == 0 || text.isEmpty())
        return 0;
    std::uint64_t count = 0;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype end = paragraphBoundsAt(text, position).end;
        if (std::uint64_t(end) > characterIndex)
            return count;
        ++count;
        position = end;
    }
    return count;
}

Range characterRangeForParagraphAtIndex(QStringView text, std::uint64_t paragraphIndex)
{
    if (text.isEmpty())
        return {0, 0};
    qsizetype position = 0;
    for (std::uint64_t k = 0; position < text.size(); ++k) {
        const Bounds bounds = paragraphBoundsAt(text, position);
        if (k == paragraphIndex)
            return {std::uint64_t(bounds.start), std::uint64_t(bounds.end - bounds.start)};
        position = bounds.end;
    }
    return {std::uint64_t(text.size()), 0};
}

bool checkRangePointsToEndOfParagraph(QStringView text, Range range)
{
    const std::uint64_t rangeEnd = range.location + range.length;
    // The paragraph in which the range ends: the one holding its last character.
    const qsizetype last =
        rangeEnd > range.location ? qsizetype(rangeEnd - 1) : qsizetype(range.location);
    return std::uint64_t(paragraphBoundsAt(text, last).end) == rangeEnd;
}

} // namespace Paragraph
