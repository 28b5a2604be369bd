// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <unicode/unistr.h>

#include <optional>

// What the readers of dates, times and places share: how a word is compared (without case
// or accents, so "marz", "Aout" and "zurich" find März, août and Zürich), and where words and
// digits begin and end in a line.
namespace CalendarText
{

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

inline icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// Lower case without accents; the typographic apostrophe as "'", "_" as a space.
QString folded(QStringView text);

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
// A letter or a combining mark: the inside of a word.
bool isWordLetter(QChar c);
// A letter, a mark or a digit: what must not touch a date or a time on either side.
bool isWordCharacter(QChar c);
// Spaces, tabs and the Unicode space separators from `position` on; returns the first other.
qsizetype skipSpaces(QStringView line, qsizetype position);

// Whether a date or time may begin at `position`: not inside a word or a number, nor right
// after a separator that would make it the end of one ("5/3/1/2027", "1.2027-03-01").
bool mayBeginAt(QStringView line, qsizetype position);
// Whether a date or time may end at `end`: no letter or digit follows, nor a separator that
// goes on into digits ("2027-03-01.5", "9:30:7").
bool mayEndAt(QStringView line, qsizetype end);

// Between `minDigits` and `maxDigits` ASCII digits at `position`, and no more: their value, or
// none.
struct Digits {
    int value = 0;
    qsizetype length = 0;
};
std::optional<Digits> digitsAt(QStringView line, qsizetype position, int minDigits, int maxDigits);

// A fraction of a second at `position`, a dot and one to three digits (".25"): its
// milliseconds as `value` and its length with the dot; none where there is none.
std::optional<Digits> fractionAt(QStringView line, qsizetype position);

// The end of the word that starts at `position`: letters and marks, with the apostrophes and
// hyphens inside it ("aujourd'hui", "après-demain").
qsizetype wordEnd(QStringView line, qsizetype position);

// Words compared folded, each with what it stands for.
template<typename T> class WordTable
{
public:
    void insert(QStringView word, T meaning) { m_words.insert(folded(word), meaning); }
    std::optional<T> find(QStringView word) const
    {
        const auto found = m_words.constFind(folded(word));
        if (found == m_words.constEnd())
            return std::nullopt;
        return *found;
    }
    bool isEmpty() const { return m_words.isEmpty(); }

private:
    QHash<QString, T> m_words;
};

// The word at `position` (with a dot after it when `dot` is allowed and the word with the dot
// is in the table: "Jan.", "sept."), looked up: its meaning and its length.
template<typename T> struct WordMatch {
    T meaning;
    qsizetype length = 0;
};
template<typename T>
std::optional<WordMatch<T>> wordAt(const WordTable<T>& table, QStringView line, qsizetype position)
{
    const qsizetype end = wordEnd(line, position);
    if (end == position)
        return std::nullopt;
    if (end < line.size() && line[end] == u'.') {
        if (std::optional<T> meaning = table.find(line.sliced(position, end + 1 - position)))
            return WordMatch<T>{*meaning, end + 1 - position};
    }
    if (end < line.size() && isWordCharacter(line[end]))
        return std::nullopt;
    if (std::optional<T> meaning = table.find(line.sliced(position, end - position)))
        return WordMatch<T>{*meaning, end - position};
    return std::nullopt;
}

} // namespace CalendarText
