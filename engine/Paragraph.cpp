// SPDX-License-Identifier: GPL-3.0-or-later
#include "Paragraph.h"

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{

// The first paragraph terminator at or after `from`, or `length`. Every character of a
// document passes here, so eight are looked at a time where the processor can.
qsizetype terminatorFrom(const char16_t* units, qsizetype from, qsizetype length)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi16(short(u'\n'));
    const __m128i carriageReturn = _mm_set1_epi16(short(u'\r'));
    const __m128i paragraphSeparator = _mm_set1_epi16(short(0x2029));
    for (; i + 8 <= length; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(block, lineFeed), _mm_cmpeq_epi16(block, carriageReturn)),
            _mm_cmpeq_epi16(block, paragraphSeparator));
        if (const int mask = _mm_movemask_epi8(found); mask != 0)
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < length; ++i) {
        if (Paragraph::isParagraphTerminator(units[i]))
            return i;
    }
    return length;
}

} // namespace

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
    const qsizetype contentsEnd = terminatorFrom(text.utf16(), index, length);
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
