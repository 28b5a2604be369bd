// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatesReading.h"

#include <QByteArray>
#include <QString>

// A file of rate lines, one rate a line, as a document writes them:
//     1 USD = 0.92 EUR
//     EUR = 1.08 USD
//     100 JPY = 0.62 EUR
// an amount (1 where none is written) and a code on each side of "=", numbers with "." as the
// decimal point and no grouping, whatever the locale. Blank lines and lines that begin with
// "#" say nothing. Refused, with the line: anything else on a line, a currency Kalo does not
// know, the same currency on both sides, a rate between the same two currencies twice, an
// amount that is not a plain positive number of at most 38 digits, bytes that are not UTF-8,
// and a file without any rate. Each rate's source is its line of `fileName`.
namespace RateLines
{

RatesReading read(const QByteArray& data, const QString& fileName);

} // namespace RateLines
