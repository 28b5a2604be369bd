// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalcDoc.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <utility>

namespace
{

const QString textKey = QStringLiteral("text");
const QString maxFractionDigitsKey = QStringLiteral("maxfrdigits");
const QString resultPaneEmKey = QStringLiteral("resultPaneEm");
const QString versionKey = QStringLiteral("version");

// A hand-edited number beyond 32 bits stops at the nearest limit rather than wrapping.
std::int32_t clampedToInt32(std::int64_t value)
{
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::optional<QString> CalcDoc::text() const
{
    return stringValueForKey(textKey);
}

void CalcDoc::setText(const QString& text)
{
    setStringValue(text, textKey);
}

std::int32_t CalcDoc::maxFractionDigits() const
{
    return clampedToInt32(integerValueForKey(maxFractionDigitsKey));
}

void CalcDoc::setMaxFractionDigits(std::int32_t digits)
{
    setIntegerValue(digits, maxFractionDigitsKey);
}

std::int32_t CalcDoc::resultPaneEm() const
{
    return clampedToInt32(integerValueForKey(resultPaneEmKey));
}

void CalcDoc::setResultPaneEm(std::int32_t em)
{
    setIntegerValue(em, resultPaneEmKey);
}

QString CalcDoc::clampValues()
{
    QStringList changes;
    for (const auto& [key, limit] : {std::pair(maxFractionDigitsKey, maximumFractionDigitsLimit),
                                     std::pair(resultPaneEmKey, resultPaneEmLimit)}) {
        // The stored figure itself, for the log, rather than its 32-bit reading.
        const std::int64_t stored = integerValueForKey(key);
        const std::int64_t clamped = std::clamp<std::int64_t>(stored, 0, limit);
        if (clamped != stored) {
            setIntegerValue(clamped, key);
            changes.append(QStringLiteral("%1 %2 to %3").arg(key).arg(stored).arg(clamped));
        }
    }
    return changes.join(QStringLiteral(", "));
}

QString CalcDoc::fillMissingValues()
{
    QStringList filled;
    for (const auto& [key, value] : {std::pair(maxFractionDigitsKey, defaultFractionDigits),
                                     std::pair(resultPaneEmKey, defaultResultPaneEm)}) {
        if (!hasIntegerValueForKey(key)) {
            setIntegerValue(value, key);
            filled.append(QStringLiteral("%1 %2").arg(key).arg(value));
        }
    }
    return filled.join(QStringLiteral(", "));
}

std::int32_t CalcDoc::version() const
{
    return clampedToInt32(integerValueForKey(versionKey));
}

void CalcDoc::setVersion(std::int32_t version)
{
    setIntegerValue(version, versionKey);
}
