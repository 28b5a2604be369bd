// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TEMPORARY: double-precision stand-ins until the correctly rounded functions land. Deleted
// at that merge.

#include "Decimal.h"
#include "DecimalFunctions.h"

#include <cmath>

inline Decimal stopgapOf(double x)
{
    return DecimalFromDouble(x);
}
inline Decimal DecimalPi()
{
    return Decimal::decimalNumberWithString(
        std::string_view("3.1415926535897932384626433832795028842"));
}
inline Decimal DecimalE()
{
    return DecimalExp(Decimal::one());
}
inline Decimal DecimalSin(const Decimal& x)
{
    return stopgapOf(std::sin(x.doubleValue()));
}
inline Decimal DecimalCos(const Decimal& x)
{
    return stopgapOf(std::cos(x.doubleValue()));
}
inline Decimal DecimalTan(const Decimal& x)
{
    return stopgapOf(std::tan(x.doubleValue()));
}
inline Decimal DecimalAsin(const Decimal& x)
{
    return stopgapOf(std::asin(x.doubleValue()));
}
inline Decimal DecimalAcos(const Decimal& x)
{
    return stopgapOf(std::acos(x.doubleValue()));
}
inline Decimal DecimalAtan(const Decimal& x)
{
    return stopgapOf(std::atan(x.doubleValue()));
}
inline double stopgapRadians(const Decimal& degrees)
{
    return degrees.doubleValue() * M_PI / 180;
}
inline Decimal DecimalSinDegrees(const Decimal& x)
{
    return stopgapOf(std::sin(stopgapRadians(x)));
}
inline Decimal DecimalCosDegrees(const Decimal& x)
{
    return stopgapOf(std::cos(stopgapRadians(x)));
}
inline Decimal DecimalTanDegrees(const Decimal& x)
{
    return stopgapOf(std::tan(stopgapRadians(x)));
}
inline Decimal DecimalAsinDegrees(const Decimal& x)
{
    return stopgapOf(std::asin(x.doubleValue()) * 180 / M_PI);
}
inline Decimal DecimalAcosDegrees(const Decimal& x)
{
    return stopgapOf(std::acos(x.doubleValue()) * 180 / M_PI);
}
inline Decimal DecimalAtanDegrees(const Decimal& x)
{
    return stopgapOf(std::atan(x.doubleValue()) * 180 / M_PI);
}
inline Decimal DecimalSinh(const Decimal& x)
{
    return stopgapOf(std::sinh(x.doubleValue()));
}
inline Decimal DecimalCosh(const Decimal& x)
{
    return stopgapOf(std::cosh(x.doubleValue()));
}
inline Decimal DecimalTanh(const Decimal& x)
{
    return stopgapOf(std::tanh(x.doubleValue()));
}
inline Decimal DecimalAsinh(const Decimal& x)
{
    return stopgapOf(std::asinh(x.doubleValue()));
}
inline Decimal DecimalAcosh(const Decimal& x)
{
    return stopgapOf(std::acosh(x.doubleValue()));
}
inline Decimal DecimalAtanh(const Decimal& x)
{
    return stopgapOf(std::atanh(x.doubleValue()));
}
