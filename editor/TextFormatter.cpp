// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFormatter.h"

#include "EditorFonts.h"
#include "KaloPalette.h"
#include "LineLexer.h"
#include "OperatorSymbols.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

TextFormatter::TextFormatter()
    : m_textColor(KaloPalette::color(KaloPalette::Text, KaloPalette::Light))
{
    setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 20));
    m_operationKern = 2.0;
    m_paragraphSpacingK = 0.6f;
}

void TextFormatter::setFont(const QFont& font)
{
    m_font = font;
    const float size = float(EditorFonts::fontSize(font));
    double postfixSize = std::round(double(size) * 0.7);
    if (postfixSize < 11)
        postfixSize = 11;
    m_postfixFont = EditorFonts::fontWithSize(font, postfixSize);
    m_paragraphStyle = QTextBlockFormat();
    m_paragraphStyle.setBottomMargin(std::round(size * m_paragraphSpacingK));
}

QList<TextFormatter::CharacterStyle>
TextFormatter::characterStylesForParagraph(QStringView paragraph) const
{
    QList<CharacterStyle> styles(paragraph.size());
    thread_local LexedLine line;
    LineLexer(m_symbols).lex(paragraph, line);
    const std::vector<Token>& tokens = line.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        switch (token.role) {
        case TokenRole::Operator:
            // Space around an operator: after it, and after the character before it.
            for (qsizetype k = token.start; k < token.end(); ++k)
                styles[k].kern = true;
            if (token.start > 0)
                styles[token.start - 1].kern = true;
            break;
        case TokenRole::Unit:
            for (qsizetype k = token.start; k < token.end(); ++k)
                styles[k].postfix = true;
            break;
        case TokenRole::Number:
        case TokenRole::Mark: {
            // A number, with the marks right after it, keeps a little space from the text
            // that follows: its unit, a word, a space, the line's terminator.
            const bool lastOfNumber = token.end() < paragraph.size() &&
                                      (i + 1 == tokens.size() || tokens[i + 1].spaceBefore ||
                                       (tokens[i + 1].role != TokenRole::Mark &&
                                        tokens[i + 1].role != TokenRole::Number &&
                                        tokens[i + 1].role != TokenRole::Operator &&
                                        tokens[i + 1].role != TokenRole::Bracket));
            const bool numberRun =
                token.role == TokenRole::Number || (i > 0 &&
                                                    (tokens[i - 1].role == TokenRole::Number ||
                                                     tokens[i - 1].role == TokenRole::Mark) &&
                                                    !token.spaceBefore);
            if (lastOfNumber && numberRun)
                styles[token.end() - 1].kern = true;
            break;
        }
        default:
            break;
        }
    }
    return styles;
}

QTextCharFormat TextFormatter::_charFormat(CharacterStyle style) const
{
    QTextCharFormat format;
    format.setFont(style.postfix ? m_postfixFont : m_font, QTextCharFormat::FontPropertiesAll);
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(style.kern ? m_operationKern : 0.0);
    format.setForeground(m_textColor);
    return format;
}

QList<QTextLayout::FormatRange> TextFormatter::formatRangesForParagraph(QStringView paragraph) const
{
    const bool terminated = !paragraph.isEmpty() && paragraph.back() == u'\n';
    if (paragraph.size() - (terminated ? 1 : 0) >= styledParagraphLength)
        return {{0, int(paragraph.size()), _charFormat(CharacterStyle())}};
    const QList<CharacterStyle> styles = characterStylesForParagraph(paragraph);
    // Four formats at most; copies share their data.
    QTextCharFormat formats[4];
    bool made[4] = {};
    QList<QTextLayout::FormatRange> ranges;
    qsizetype start = 0;
    while (start < styles.size()) {
        qsizetype end = start + 1;
        while (end < styles.size() && styles[end] == styles[start])
            ++end;
        const int key = (styles[start].postfix ? 2 : 0) + (styles[start].kern ? 1 : 0);
        if (!made[key]) {
            formats[key] = _charFormat(styles[start]);
            made[key] = true;
        }
        ranges.append({int(start), int(end - start), formats[key]});
        start = end;
    }
    return ranges;
}

QList<QTextLayout::FormatRange> TextFormatter::formatRangesForBlock(const QTextBlock& block) const
{
    // The layout holds the block's text without its terminator.
    const int textLength = block.length() - 1;
    // Not read at all: the text of a long paragraph does not change its look.
    if (textLength >= styledParagraphLength)
        return {{0, textLength, _charFormat(CharacterStyle())}};
    // The paragraph with its terminator; the last block has none.
    QList<QTextLayout::FormatRange> ranges =
        formatRangesForParagraph(OperatorSymbols::blockText(block));
    for (qsizetype k = ranges.size() - 1; k >= 0; --k) {
        if (ranges[k].start >= textLength)
            ranges.removeAt(k);
        else if (ranges[k].start + ranges[k].length > textLength)
            ranges[k].length = textLength - ranges[k].start;
    }
    return ranges;
}

void TextFormatter::formatAttributedString(QTextDocument* document, int location, int length) const
{
    QTextBlock block = document->findBlock(location);
    const QTextBlock last = document->findBlock(location + length);
    // One relayout for the whole span, not one per block.
    int dirtyStart = -1;
    int dirtyEnd = -1;
    while (block.isValid()) {
        const int start = block.position();
        const QList<QTextLayout::FormatRange> ranges = formatRangesForBlock(block);
        QTextLayout* layout = block.layout();
        if (layout->formats() != ranges) {
            layout->setFormats(ranges);
            if (dirtyStart < 0)
                dirtyStart = start;
            dirtyEnd = start + block.length();
        }
        if (block == last)
            break;
        block = block.next();
    }
    if (dirtyStart >= 0)
        document->markContentsDirty(dirtyStart, dirtyEnd - dirtyStart);
}
