// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <cstdint>

// A paragraph is one line of the calculation: a stretch of text that ends with, and includes,
// a paragraph terminator (line feed, carriage return, the pair CR LF, U+2029), or the final
// non-empty stretch after the last one. Indices count UTF-16 units.
namespace Paragraph
{

inline bool isParagraphTerminator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2029;
}

struct Range {
    std::uint64_t location = 0;
    std::uint64_t length = 0;
    bool operator==(const Range&) const = default;
};

// The paragraph that holds `index`: its start, its end after the terminator, and the end of
// its contents before the terminator.
struct Bounds {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype contentsEnd = 0;
};
Bounds paragraphBoundsAt(QStringView text, qsizetype index);

std::uint64_t paragraphCount(QStringView text);
std::uint64_t paragraphIndexForCharacterIndex(QStringView text, std::uint64_t characterIndex);
Range characterRangeForParagraphAtIndex(QStringView text, std::uint64_t paragraphIndex);
bool checkRangePointsToEndOfParagraph(QStringView text, Range range);

} // namespace Paragraph
