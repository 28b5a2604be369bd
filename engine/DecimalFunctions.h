// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

// The functions of the line calculator that work on Decimals without passing through a double.
//
// The square root, the logarithms and the exponential are correctly rounded to 38 significant
// digits: the result is the Decimal nearest to the exact value (an exact value that is a Decimal
// comes out as itself). The factorial is exact. Each gives not a number outside its domain or
// when the result lies beyond the Decimal range; a result below the range is zero.
Decimal DecimalSquareRoot(const Decimal& x);
Decimal DecimalLn(const Decimal& x);
Decimal DecimalLog10(const Decimal& x);
Decimal DecimalLog2(const Decimal& x);
Decimal DecimalExp(const Decimal& x);
// Whether d is a whole number (not a number is not).
bool DecimalIsWhole(const Decimal& d);
// n! for a whole n from 0 up to 38, the largest whose factorial has at most 38 significant
// digits.
Decimal DecimalFactorial(const Decimal& n);
