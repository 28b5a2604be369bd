// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarText.h"

#include "WhiteSpace.h"

#include <algorithm>

namespace CalendarText
{

QString folded(QStringView text)
{
    // Most words are ASCII: lower case is all they need, without the cost of normalising.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        QString out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            out[i] = c == u'_' ? u' ' : (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
        }
        return out;
    }
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == u'’' || c == u'ʼ')
            out += u'\'';
        else if (c == u'_')
            out += u' ';
        else
            out += c;
    }
    return out.toCaseFolded();
}

bool isWordLetter(QChar c)
{
    return c.isLetter() || c.isMark();
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

qsizetype skipSpaces(QStringView line, qsizetype position)
{
    while (position < line.size() && WhiteSpace::isWhiteSpace(line[position].unicode()))
        ++position;
    return position;
}

namespace
{

bool isNumberSeparator(QChar c)
{
    return c == u'.' || c == u',' || c == u'/' || c == u':';
}

} // namespace

bool mayBeginAt(QStringView line, qsizetype position)
{
    if (position == 0)
        return true;
    const QChar before = line[position - 1];
    if (isWordCharacter(before))
        return false;
    return !(isNumberSeparator(before) && position >= 2 && isAsciiDigit(line[position - 2]));
}

bool mayEndAt(QStringView line, qsizetype end)
{
    if (end >= line.size())
        return true;
    const QChar after = line[end];
    if (isWordCharacter(after))
        return false;
    return !(isNumberSeparator(after) && end + 1 < line.size() && isAsciiDigit(line[end + 1]));
}

std::optional<Digits> digitsAt(QStringView line, qsizetype position, int minDigits, int maxDigits)
{
    Digits digits;
    while (position + digits.length < line.size() && isAsciiDigit(line[position + digits.length])) {
        if (digits.length == maxDigits)
            return std::nullopt;
        digits.value = digits.value * 10 + (line[position + digits.length].unicode() - u'0');
        ++digits.length;
    }
    if (digits.length < minDigits)
        return std::nullopt;
    return digits;
}

std::optional<Digits> fractionAt(QStringView line, qsizetype position)
{
    if (position >= line.size() || line[position] != u'.')
        return std::nullopt;
    std::optional<Digits> digits = digitsAt(line, position + 1, 1, 3);
    if (!digits)
        return std::nullopt;
    for (qsizetype i = digits->length; i < 3; ++i)
        digits->value *= 10;
    digits->length += 1;
    return digits;
}

qsizetype wordEnd(QStringView line, qsizetype position)
{
    qsizetype end = position;
    while (end < line.size()) {
        const QChar c = line[end];
        if (isWordLetter(c)) {
            ++end;
            continue;
        }
        // Inside a word only, between two letters.
        const bool joins = c == u'\'' || c == u'’' || c == u'-';
        if (joins && end > position && end + 1 < line.size() && isWordLetter(line[end + 1])) {
            ++end;
            continue;
        }
        break;
    }
    return end;
}

} // namespace CalendarText
