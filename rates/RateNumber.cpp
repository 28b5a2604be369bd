// SPDX-License-Identifier: GPL-3.0-or-later
#include "RateNumber.h"

namespace
{

constexpr qsizetype kQuotedLength = 24;

} // namespace

namespace RateNumber
{

QString quoted(QStringView text)
{
    QString shown;
    for (const QChar c : text.first(std::min(text.size(), kQuotedLength)))
        shown += c.isPrint() ? c : QChar(u'?');
    if (text.size() > kQuotedLength)
        shown += u'…';
    return u'“' + shown + u'”';
}

std::optional<Decimal> read(QStringView text, QString* error)
{
    const auto fail = [&](const QString& why) -> std::optional<Decimal> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (text.startsWith(u'-'))
        return fail(QStringLiteral("%1 is below zero").arg(quoted(text)));
    int digits = 0;
    int significant = 0;
    bool point = false;
    for (const QChar c : text) {
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return fail(QStringLiteral("%1 is not a number of digits").arg(quoted(text)));
        ++digits;
        // Leading zeros, before the point or after it, are not significant.
        if (significant > 0 || c != u'0')
            ++significant;
    }
    if (digits == 0)
        return fail(QStringLiteral("%1 is not a number of digits").arg(quoted(text)));
    if (significant == 0)
        return fail(QStringLiteral("%1 is not above zero").arg(quoted(text)));
    if (significant > Decimal::kMaxDigits)
        return fail(QStringLiteral("%1 has more than %2 digits")
                        .arg(quoted(text))
                        .arg(Decimal::kMaxDigits));
    return Decimal::decimalNumberWithString(text);
}

} // namespace RateNumber
