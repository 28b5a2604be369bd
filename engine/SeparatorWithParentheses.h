// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

namespace SeparatorWithParentheses
{

// Cuts the text at every `separator` that stands outside parentheses. Empty pieces between
// separators and a leading empty piece are kept; a trailing empty piece is not. The pieces are
// views into `text` and are not trimmed.
QList<QStringView> componentsWithParenthesesSeparatedByString(QStringView text, QChar separator);

} // namespace SeparatorWithParentheses
