// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

#include <QString>
#include <QStringView>

#include <optional>

// A rate or an amount as a file of rates writes it: digits with at most one "." between or
// after them, no sign, no exponent, no grouping, above zero and with at most 38 significant
// digits, so that it is the Decimal it reads as, digit for digit.
namespace RateNumber
{

// The number, or none with the reason ("-1.2 is not above zero") in `error`.
std::optional<Decimal> read(QStringView text, QString* error);

// A piece of a hostile file, short and printable, to quote in a reason.
QString quoted(QStringView text);

} // namespace RateNumber
