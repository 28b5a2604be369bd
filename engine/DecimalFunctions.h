// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

// The functions of the line calculator, on Decimals, none of them through a double.
//
// Each is correctly rounded to 38 significant digits: the result is the Decimal nearest to the
// exact value, and an exact value that is a Decimal comes out as itself. Each gives not a number
// outside its domain or when the result lies beyond the Decimal range; a result below the range
// rounds to zero (or to fewer digits) like any other.

Decimal DecimalSquareRoot(const Decimal& x);
Decimal DecimalLn(const Decimal& x);
Decimal DecimalLog10(const Decimal& x);
Decimal DecimalLog2(const Decimal& x);
Decimal DecimalExp(const Decimal& x);

// π = 3.1415926535897932384626433832795028842 and e = 2.7182818284590452353602874713526624978.
Decimal DecimalPi();
Decimal DecimalE();

// Trigonometry in radians. The argument is taken exactly, however large: sin(1e22) is the sine
// of that very number, not of its remainder by a rounded π.
//
// Angles that are multiples of π/6 or π/4 are told apart from the Decimals near them: an
// argument x with |x| < 10^9 that lies within 4 units of its own 38th significant digit of
// k × π/12, for a whole k that is a multiple of 2 or 3, is taken as that multiple, and the result
// is the function's exact value there, correctly rounded (sin(pi) is 0, cos(pi / 2) is 0,
// sin(pi / 6) is 0.5, tan(pi / 2) is not a number). Only an argument of some 36 digits or more
// that agrees with such a multiple to all of them can be that close (the multiples are
// irrational); a shorter one gets its true value (sin(3.14159) is 2.65358979335273e-6...).
Decimal DecimalSin(const Decimal& x);
Decimal DecimalCos(const Decimal& x);
Decimal DecimalTan(const Decimal& x);
// In radians, from -π/2 to π/2 (asin, atan) or 0 to π (acos); asin and acos need |x| <= 1.
Decimal DecimalAsin(const Decimal& x);
Decimal DecimalAcos(const Decimal& x);
Decimal DecimalAtan(const Decimal& x);

// Trigonometry in degrees. The argument is reduced modulo 360 exactly, so sin(1e30) in degrees
// is right; every multiple of 30 or 45 degrees gives its exact value, correctly rounded
// (sin 30 is 0.5, cos 90 is 0, sin 45 is the Decimal nearest to √2/2); tan 90 and tan 270 are
// not a number.
Decimal DecimalSinDegrees(const Decimal& x);
Decimal DecimalCosDegrees(const Decimal& x);
Decimal DecimalTanDegrees(const Decimal& x);
// The result in degrees, from -90 to 90 (asin, atan) or 0 to 180 (acos): exact where the angle
// is a multiple of 30 or 45 degrees (asin 0.5 is 30, atan 1 is 45), also for the Decimals within
// 4 units of their 38th digit of the irrational values there (√2/2, √3/2, √3/3, √3), which the
// degree functions above give: asin(sin 45) is 45.
Decimal DecimalAsinDegrees(const Decimal& x);
Decimal DecimalAcosDegrees(const Decimal& x);
Decimal DecimalAtanDegrees(const Decimal& x);

// Hyperbolic functions and their inverses; acosh needs x >= 1, atanh |x| < 1.
Decimal DecimalSinh(const Decimal& x);
Decimal DecimalCosh(const Decimal& x);
Decimal DecimalTanh(const Decimal& x);
Decimal DecimalAsinh(const Decimal& x);
Decimal DecimalAcosh(const Decimal& x);
Decimal DecimalAtanh(const Decimal& x);

// Whether d is a whole number (not a number is not).
bool DecimalIsWhole(const Decimal& d);
// n! for every whole n >= 0 whose factorial lies in the range (up to 3248!): exact while it has
// at most 38 significant digits (up to 38!), correctly rounded beyond.
Decimal DecimalFactorial(const Decimal& n);
