// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalculatorPasteboard.h"

#include "LineSplit.h"

namespace CalculatorPasteboard
{

// Both directions of the clipboard text: copying writes each result after its line, and pasting
// cuts it off again. Copying finds the paragraph number of the selection's start once, then counts
// on at each line feed to pick the result. With results "3" and "4", copying all of "1+2\n4" gives
// "1+2\t= 3\n4\t= 4\n".
QString stringForPasteboardWithSelectedRange(QStringView text, Paragraph::Range selectedRange,
                                             const QStringList& results)
{
    QString out;
    const qsizetype start = qsizetype(qMin<std::uint64_t>(selectedRange.location, text.size()));
    const qsizetype end =
        qsizetype(qMin<std::uint64_t>(selectedRange.location + selectedRange.length, text.size()));
    std::int32_t paragraph =
        std::int32_t(Paragraph::paragraphIndexForCharacterIndex(text, std::uint64_t(start)));
    out.reserve(end - start);
    // The annotation brings its own line feed, so it replaces the copied one. An index past the
    // end of the results yields an empty string, as a line without a result does.
    const auto annotation = [&](std::int32_t index) {
        const QString result = results.value(index);
        return result.isEmpty() ? QString() : QStringLiteral("\t= %1\n").arg(result);
    };
    for (qsizetype j = start; j < end; ++j) {
        const QChar c = text[j];
        if (c == u'\n') {
            const QString suffix = annotation(paragraph);
            out += suffix.isEmpty() ? QStringLiteral("\n") : suffix;
            ++paragraph;
        } else {
            out += c;
            if (j == text.size() - 1)
                out += annotation(paragraph);
        }
    }
    return out;
}

QString sanitizePasteboardString(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const QList<QStringView> lines = LineSplit::componentsSeparatedByLineSeparators(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += u'\n';
        // "1+2\t= 3" is cut at 3, leaving "1+2".
        const qsizetype cut = lines[i].indexOf(u"\t=");
        out += cut < 0 ? lines[i] : lines[i].left(cut);
    }
    return out;
}

} // namespace CalculatorPasteboard
