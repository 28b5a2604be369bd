#include "LineSplit.h"

namespace LineSplit {

namespace {

bool isLineTerminator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

} // namespace

QList<QStringView> componentsSeparatedByLineSeparators(QStringView text)
{
    QList<QStringView> lines;
    const qsizetype length = text.size();
    if (length == 0)
        return lines;
    qsizetype start = 0;
    while (true) {
        qsizetype contentsEnd = start;
        while (contentsEnd < length && !isLineTerminator(text[contentsEnd].unicode()))
            ++contentsEnd;
        lines.append(text.sliced(start, contentsEnd - start));
        if (contentsEnd == length)
            break;
        start = contentsEnd + 1;
        if (text[contentsEnd] == u'\r' && start < length && text[start] == u'\n')
            ++start;
    }
    return lines;
}

} // namespace LineSplit
