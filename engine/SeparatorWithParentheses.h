// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QList>
#include <QStringView>

#include <optional>

namespace SeparatorWithParentheses
{

// Cuts the text at every `separator` that stands outside parentheses. Empty pieces between
// separators and a leading empty piece are kept; a trailing empty piece is not. The pieces are
// views into `text` and are not trimmed.
QList<QStringView> componentsWithParenthesesSeparatedByString(QStringView text, QChar separator);

// The same pieces one at a time, so that a line of a million statements needs no list of them.
class Pieces
{
public:
    Pieces(QStringView text, QChar separator) : m_text(text), m_separator(separator) {}

    // The next piece; nothing after the last.
    std::optional<QStringView> next();

private:
    QStringView m_text;
    QChar m_separator;
    qsizetype m_position = 0;
};

} // namespace SeparatorWithParentheses
