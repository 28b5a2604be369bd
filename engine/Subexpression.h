// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <optional>

namespace Subexpression
{

inline bool hasSubexpression(QStringView text)
{
    return text.startsWith(u'(');
}

// The text between the first and the last character when the text is wrapped in parentheses;
// nothing for an unclosed group. The two parentheses need not match each other: "(1)+(2)"
// gives "1)+(2".
inline std::optional<QStringView> subexpression(QStringView text)
{
    if (text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')'))
        return text.sliced(1, text.size() - 2);
    return std::nullopt;
}

} // namespace Subexpression
