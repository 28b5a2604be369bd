// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// One run of characters of one kind, as the text formatter sees a line: digits, operators,
// words, quoted text. Display only: it needs no locale and knows nothing of the engine's own
// parsing, so both "," and "." are number punctuation here.
class CharacterSequence
{
public:
    enum Type : std::int32_t {
        Number = 1,
        Operator = 3,
        Whitespace = 4,
        Character = 5,
        Formatter = 6,
        Parenthesis = 7,
        Separator = 8,
        Percentage = 9,
        Degree = 10,
        NumberGroup = 20, // digits and number punctuation joined by extractNumbers
        Text = 21,        // quoted text, quotes included
    };

    CharacterSequence() = default;
    CharacterSequence(QString string, std::int32_t type) : m_string(std::move(string)), m_type(type)
    {
    }
    static CharacterSequence characterSequenceString(const QString& string, std::int32_t type)
    {
        return CharacterSequence(string, type);
    }

    const QString& string() const { return m_string; }
    std::int32_t type() const { return m_type; }

    bool isEqual(const CharacterSequence& other) const
    {
        return m_type == other.m_type && m_string == other.m_string;
    }
    bool operator==(const CharacterSequence& other) const { return isEqual(other); }

    // "CharacterSequence: 12 (Number)", for diagnostics.
    QString description() const;

private:
    QString m_string;
    std::int32_t m_type = 0;
};

using CharacterSequenceList = QList<CharacterSequence>;
using CharacterSequenceTypes = QList<std::int32_t>;

// Splits a string into runs; every operator and every "," or "." is a run of its own, quoted
// text (to the closing quote or the end) is one Text run.
CharacterSequenceList characterSequenceArray(QStringView string);

// The runs from `index` on whose types are in `types`; with `startWith`, the first run must be
// of one of those types (else nothing); with `endWith`, trailing runs of other types are dropped.
CharacterSequenceList fetchElementsFromIndex(const CharacterSequenceList& list, qsizetype index,
                                             const CharacterSequenceTypes& types,
                                             const std::optional<CharacterSequenceTypes>& startWith,
                                             const std::optional<CharacterSequenceTypes>& endWith);
// A number group: digits and "," "." with spaces, "%" and "°" inside, ending on a digit,
// punctuation, "%" or "°".
CharacterSequenceList fetchNumberElementsFromIndex(const CharacterSequenceList& list,
                                                   qsizetype index);
// A stretch of spaces, punctuation, letters, "%" and quoted text.
CharacterSequenceList fetchTextElementsFromIndex(const CharacterSequenceList& list,
                                                 qsizetype index);
// Every number group replaced by one NumberGroup run.
CharacterSequenceList extractNumbers(const CharacterSequenceList& list);
QString combinedString(const CharacterSequenceList& list);
