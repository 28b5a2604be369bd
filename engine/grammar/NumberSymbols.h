// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

// The characters a locale writes numbers with, as the lexer reads them: its decimal and
// grouping separators in its own digits and in ASCII digits (a locale writing Arabic digits
// puts U+066B between them, and "." between ASCII ones), whether it groups with an apostrophe
// (de_CH: 1'234), and whether it groups by twos above the thousands (en_IN: 12,34,567). Digits
// of any script are read everywhere; only these separators differ.
class NumberSymbols
{
public:
    explicit NumberSymbols(const QLocale& locale);

    // The symbols of this thread for the locale; valid until the thread ends.
    static const NumberSymbols& forLocale(const QLocale& locale);

    bool isDecimalSeparator(char16_t c) const
    {
        return c == m_decimal || c == m_latinDecimal || (c == u'.' && m_dotIsDecimal);
    }
    // A character that may stand between two groups of digits. Spaces of every width count in
    // every locale: copied text groups with them in many.
    bool isGroupingSeparator(char16_t c) const
    {
        if (c == u' ' || c == 0x00A0 || c == 0x202F || c == 0x2009)
            return true;
        if (c == m_grouping || c == m_latinGrouping)
            return c != 0;
        return m_apostropheGrouping && (c == u'\'' || c == 0x2019);
    }
    // Whether an apostrophe between digits groups them rather than opening a comment.
    bool groupsWithApostrophe() const { return m_apostropheGrouping; }
    // Groups of two above the thousands are read too (the Western groups of three always are).
    bool groupsByTwos() const { return m_groupsByTwos; }
    // "billion" is 10^12, as in German and French, not 10^9 as in English.
    bool longScale() const { return m_longScale; }

private:
    char16_t m_decimal = u'.';
    char16_t m_latinDecimal = u'.';
    char16_t m_grouping = u',';
    char16_t m_latinGrouping = u',';
    bool m_dotIsDecimal = true;
    bool m_apostropheGrouping = false;
    bool m_groupsByTwos = false;
    bool m_longScale = false;
};
