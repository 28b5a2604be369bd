// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Unit.h"

#include <QString>

#include <optional>

// What units make of each other: conversions between units of one dimension, the units of
// products, quotients, powers and roots, and the kind of quantity a reason names. Factors are
// kept as fractions until the end, so a conversion rounds once: 24 inch in ft is exactly 2.
namespace UnitAlgebra
{

// What a reason calls a unit's quantity: its dimension's key ("length", "speed"), a
// "temperature difference", "number" for no unit, or "=" and the symbol.
QString describe(UnitId unit);

bool sameDimension(UnitId a, UnitId b);
bool isTemperature(UnitId unit);

// x in `from` as the same quantity in `to`; both measure the same. A temperature converts as a
// temperature (20 °C is 68 °F); a difference of temperatures by the scales' steps alone, in the
// difference unit of `to` (10 °C is 18 °F). The unit the result is in goes to `resultUnit`.
Decimal converted(const Decimal& x, UnitId from, UnitId to, UnitId* resultUnit = nullptr);

// x in `from` as so many steps of `to`, which measures the same, offsets aside: 5 K is 9 °F of
// difference.
Decimal inSteps(const Decimal& x, UnitId from, UnitId to);

// The unit of a × b, or of a ÷ b when dividing (either may be 0, no unit), and the fraction
// the product of the magnitudes takes in it: 2 kW × 3 h is 6 kWh; 6 h ÷ 45 min is 8, a plain
// number (unit 0), because minutes become hours on the way; 60 km ÷ 45 min is 80 km/h. None
// when the unit would have more parts or a higher power than units have.
struct Product {
    UnitId unit = 0;
    Decimal numerator = Decimal::one();
    Decimal denominator = Decimal::one();
};
std::optional<Product> product(UnitId a, UnitId b, bool dividing);
// The same, worked out each time.
std::optional<Product> _product(UnitId a, UnitId b, bool dividing);

// The unit to a whole power (0 for the power 0); none beyond the largest power.
std::optional<UnitId> power(UnitId unit, int exponent);
// The unit whose power `degree` is this one (√m² is m); none where that is no unit.
std::optional<UnitId> root(UnitId unit, int degree);

} // namespace UnitAlgebra
