// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NumberSymbols.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QStringView>
#include <QTextBlockFormat>
#include <QTextLayout>

class QTextBlock;
class QTextDocument;

// Gives the editor's text its look, one paragraph at a time: one font and colour for
// everything, a smaller postfix font for the unit written right after a number ("5kg"), and a
// little extra space around operators and after numbers. What is an operator, a number or a
// unit is what the engine's lexer reads, in the numbers' locale. The character styling is laid over
// the blocks' layouts, not stored in the document, so restyling never enters the undo history;
// the paragraph spacing is a block format.
//
// A paragraph of styledParagraphLength characters or more (a pasted data dump, not a calculation
// anyone reads by its units) is shown in the font and colour alone: Qt lays a line out in time that
// grows with its format ranges many times over, and a styled line of 100,000 characters took a
// second for every keystroke.
class TextFormatter
{
public:
    static constexpr qsizetype styledParagraphLength = 10'000;

    TextFormatter();

    const QFont& font() const { return m_font; }
    // Derives the postfix font and the paragraph style from the font.
    void setFont(const QFont& font);
    const QFont& postfixFont() const { return m_postfixFont; }
    void setPostfixFont(const QFont& font) { m_postfixFont = font; }
    double operationKern() const { return m_operationKern; }
    void setOperationKern(double kern) { m_operationKern = kern; }
    float paragraphSpacingK() const { return m_paragraphSpacingK; }
    // Takes effect at the next setFont.
    void setParagraphSpacingK(float k) { m_paragraphSpacingK = k; }
    const QTextBlockFormat& paragraphStyle() const { return m_paragraphStyle; }
    void setParagraphStyle(const QTextBlockFormat& style) { m_paragraphStyle = style; }

    // The locale whose number forms the lexer reads; the user's unless set.
    void setLocale(const QLocale& locale) { m_symbols = NumberSymbols(locale); }

    const QColor& textColor() const { return m_textColor; }
    // Takes effect at the next restyling.
    void setTextColor(const QColor& color) { m_textColor = color; }

    // Restyles every block that the character range touches, reading each block's text as
    // the calculator does (ASCII operators, its line feed).
    void formatAttributedString(QTextDocument* document, int location, int length) const;

    // The styling of one block as its layout takes it: ranges over the block's text, its
    // terminator left out.
    QList<QTextLayout::FormatRange> formatRangesForBlock(const QTextBlock& block) const;

    // The styling of one paragraph, its terminator included: format ranges relative to the
    // paragraph's start that cover every character.
    QList<QTextLayout::FormatRange> formatRangesForParagraph(QStringView paragraph) const;

    struct CharacterStyle {
        bool postfix = false;
        bool kern = false;
        bool operator==(const CharacterStyle&) const = default;
    };
    // The same as one style per character: the postfix font, and extra space after it.
    QList<CharacterStyle> characterStylesForParagraph(QStringView paragraph) const;

private:
    QTextCharFormat _charFormat(CharacterStyle style) const;

    QFont m_font;
    QFont m_postfixFont;
    double m_operationKern = 0;
    float m_paragraphSpacingK = 0;
    QTextBlockFormat m_paragraphStyle;
    QColor m_textColor;
    NumberSymbols m_symbols{QLocale::system()};
};
