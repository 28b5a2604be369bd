// SPDX-License-Identifier: GPL-3.0-or-later
#include "CharacterSequence.h"

namespace
{

// Cuts a line of text into typed runs and regroups those runs for display. characterSequenceArray
// classifies the text unit by unit and closes a run where the type changes; the fetch functions
// then read a stretch of that list from an index, and extractNumbers uses one of them to fold
// number runs together. No state is kept between calls. Both list builders keep every character in
// order, so joining their strings gives back the input.
std::int32_t classify(char16_t c)
{
    // ASCII digits only; digits of other scripts end up as Character.
    if (c >= u'0' && c <= u'9')
        return CharacterSequence::Number;
    switch (c) {
    case u'-':
    case u'+':
    case u'*':
    case u'/':
    case u'^':
        return CharacterSequence::Operator;
    case u' ':
        return CharacterSequence::Whitespace;
    case u',':
    case u'.':
        return CharacterSequence::Formatter;
    case u'(':
    case u')':
        return CharacterSequence::Parenthesis;
    case u';':
        return CharacterSequence::Separator;
    case u'%':
        return CharacterSequence::Percentage;
    case 0x00B0:
        return CharacterSequence::Degree;
    // Tabs land here too, since only the plain space is Whitespace. Both halves of a surrogate
    // pair do as well, so a pair is never split between runs.
    default:
        return CharacterSequence::Character;
    }
}

// A type without a case, such as the 0 of a default-constructed run, gives an empty name.
QString typeName(std::int32_t type)
{
    switch (type) {
    case CharacterSequence::Number:
        return QStringLiteral("Number");
    case CharacterSequence::Operator:
        return QStringLiteral("Operator");
    case CharacterSequence::Whitespace:
        return QStringLiteral("Whitespace");
    case CharacterSequence::Character:
        return QStringLiteral("Character");
    case CharacterSequence::Formatter:
        return QStringLiteral("Formatter");
    case CharacterSequence::Parenthesis:
        return QStringLiteral("Parenthesis");
    case CharacterSequence::Separator:
        return QStringLiteral("Separator");
    case CharacterSequence::Percentage:
        return QStringLiteral("Percentage");
    case CharacterSequence::Degree:
        return QStringLiteral("Degree");
    case CharacterSequence::Text:
        return QStringLiteral("Text");
    default:
        return QString();
    }
}

} // namespace

QString CharacterSequence::description() const
{
    // The two-argument arg() fills both markers in one pass, so a "%2" within m_string stays as
    // typed.
    return QStringLiteral("CharacterSequence: %1 (%2)").arg(m_string, typeName(m_type));
}

// The open run is the runLength units from runStart; it is appended once a unit that cannot join
// it arrives. "12+3.5" gives "12", "+", "3", "." and "5".
CharacterSequenceList characterSequenceArray(QStringView string)
{
    CharacterSequenceList runs;
    qsizetype runStart = 0;
    qsizetype runLength = 0;
    // classify never returns 0, so the first unit always opens a run.
    std::int32_t previous = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < string.size(); ++i) {
        const char16_t c = string[i].unicode();
        std::int32_t type = classify(c);
        // The marks themselves become Text, so they join the run they enclose, and two quoted
        // texts with nothing between them form one run.
        if (c == u'\'' || c == u'"') {
            quoted = !quoted;
            type = CharacterSequence::Text;
        } else if (quoted) {
            type = CharacterSequence::Text;
        }
        // Operators and number punctuation never extend a run: "--" gives two Operator runs.
        if (type == previous && previous != CharacterSequence::Operator &&
            previous != CharacterSequence::Formatter) {
            ++runLength;
        } else {
            if (runLength > 0)
                runs.append(
                    CharacterSequence(string.mid(runStart, runLength).toString(), previous));
            runStart = i;
            runLength = 1;
        }
        previous = type;
    }
    // The last run has no following unit to close it. Empty input leaves runLength at 0 and the
    // list empty.
    if (runLength > 0)
        runs.append(CharacterSequence(string.mid(runStart, runLength).toString(), previous));
    return runs;
}

// The result is an unbroken slice of the list that begins at index, so a caller can advance by its
// size. An index outside the list gives an empty result.
CharacterSequenceList fetchElementsFromIndex(const CharacterSequenceList& list, qsizetype index,
                                             const CharacterSequenceTypes& types,
                                             const std::optional<CharacterSequenceTypes>& startWith,
                                             const std::optional<CharacterSequenceTypes>& endWith)
{
    CharacterSequenceList result;
    // The first run is checked against startWith alone; it need not be in types.
    if (startWith) {
        if (index < 0 || index >= list.size() || !startWith->contains(list[index].type()))
            return result;
        result.append(list[index]);
        ++index;
    }
    while (index >= 0 && index < list.size() && types.contains(list[index].type())) {
        result.append(list[index]);
        ++index;
    }
    if (endWith) {
        // Trimming can go back past the first run and leave nothing.
        while (!result.isEmpty() && !endWith->contains(result.last().type()))
            result.removeLast();
    }
    return result;
}

// Spaces inside a group stay and those after it are trimmed: from the start of "1 000 + 2" the
// group is "1 000".
CharacterSequenceList fetchNumberElementsFromIndex(const CharacterSequenceList& list,
                                                   qsizetype index)
{
    using CS = CharacterSequence;
    static const CharacterSequenceTypes allowed{CS::Number, CS::Formatter, CS::Whitespace,
                                                CS::Percentage, CS::Degree};
    // A space, "%" or "°" cannot open a group, while a lone "." or "," forms one by itself.
    static const CharacterSequenceTypes start{CS::Number, CS::Formatter};
    static const CharacterSequenceTypes end{CS::Number, CS::Percentage, CS::Degree, CS::Formatter};
    return fetchElementsFromIndex(list, index, allowed, start, end);
}

// Without start or end conditions, outer spaces are kept: "tax 5" from index 0 gives "tax" and the
// space, stopping at the digit.
CharacterSequenceList fetchTextElementsFromIndex(const CharacterSequenceList& list, qsizetype index)
{
    using CS = CharacterSequence;
    static const CharacterSequenceTypes allowed{CS::Whitespace, CS::Formatter, CS::Character,
                                                CS::Percentage, CS::Text};
    return fetchElementsFromIndex(list, index, allowed, std::nullopt, std::nullopt);
}

// "3.5 + 2" becomes "3.5", " ", "+", " " and "2", with the two numbers as NumberGroup runs.
CharacterSequenceList extractNumbers(const CharacterSequenceList& list)
{
    CharacterSequenceList result;
    qsizetype i = 0;
    while (i < list.size()) {
        const CharacterSequenceList group = fetchNumberElementsFromIndex(list, i);
        if (!group.isEmpty()) {
            result.append(CharacterSequence(combinedString(group), CharacterSequence::NumberGroup));
            // Skips the runs consumed, not characters. Spaces trimmed off the group are met next
            // and copied unchanged.
            i += group.size();
        } else {
            result.append(list[i]);
            ++i;
        }
    }
    return result;
}

QString combinedString(const CharacterSequenceList& list)
{
    QString result;
    for (const CharacterSequence& run : list)
        result += run.string();
    return result;
}
