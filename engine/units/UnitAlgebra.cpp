// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitAlgebra.h"

#include "DecimalFunctions.h"

#include <QHash>
#include <QVarLengthArray>

#include <array>
#include <cstdlib>

namespace
{

constexpr RoundingMode kRounding = RoundingMode::RoundPlain;

Decimal multiply(const Decimal& a, const Decimal& b)
{
    return DecimalMultiply(a, b, kRounding);
}

Decimal raised(const Decimal& x, int exponent)
{
    return exponent == 1 ? x : DecimalPower(x, std::uint64_t(exponent), kRounding);
}

// The table's units that products are written in, by symbol.
struct Known {
    int metre = -1, gram = -1, second = -1, minute = -1, hour = -1, mile = -1, nauticalMile = -1,
        watt = -1, wattHour = -1, mph = -1, knot = -1, hertz = -1, newton = -1, joule = -1,
        pascal = -1, cc = -1;
    int kilo = -1, centi = -1;

    Known()
    {
        const auto units = UnitTable::units();
        for (int u = 0; u < int(units.size()); ++u) {
            const QStringView s = units[std::size_t(u)].symbol;
            int* slot = s == u"m"     ? &metre
                        : s == u"g"   ? &gram
                        : s == u"s"   ? &second
                        : s == u"min" ? &minute
                        : s == u"h"   ? &hour
                        : s == u"mi"  ? &mile
                        : s == u"nmi" ? &nauticalMile
                        : s == u"W"   ? &watt
                        : s == u"Wh"  ? &wattHour
                        : s == u"mph" ? &mph
                        : s == u"kn"  ? &knot
                        : s == u"Hz"  ? &hertz
                        : s == u"N"   ? &newton
                        : s == u"J"   ? &joule
                        : s == u"Pa"  ? &pascal
                        : s == u"cc"  ? &cc
                                      : nullptr;
            if (slot)
                *slot = u;
        }
        const auto prefixes = UnitTable::prefixes();
        for (int p = 0; p < int(prefixes.size()); ++p) {
            if (prefixes[std::size_t(p)].symbol == u"k")
                kilo = p;
            else if (prefixes[std::size_t(p)].symbol == u"c")
                centi = p;
        }
    }
};

const Known& known()
{
    static const Known table;
    return table;
}

using Terms = QVarLengthArray<UnitTerm, 12>;

UnitTerm term(int unit, int prefix, int exponent)
{
    return {std::int16_t(unit), std::int8_t(prefix), std::int8_t(exponent)};
}

// The terms a unit stands for where a product can cancel them: mph is mi/h, kWh is kW·h, Hz
// is s⁻¹, cc is cm³.
void appendExpanded(const UnitTerm& t, int sign, Terms& out)
{
    const Known& k = known();
    const int e = t.exponent * sign;
    if (t.unit == k.mph) {
        out.append(term(k.mile, -1, e));
        out.append(term(k.hour, -1, -e));
    } else if (t.unit == k.knot) {
        out.append(term(k.nauticalMile, -1, e));
        out.append(term(k.hour, -1, -e));
    } else if (t.unit == k.wattHour) {
        out.append(term(k.watt, t.prefix, e));
        out.append(term(k.hour, -1, e));
    } else if (t.unit == k.hertz) {
        out.append(term(k.second, -1, -e));
    } else if (t.unit == k.cc) {
        out.append(term(k.metre, k.centi, 3 * e));
    } else {
        out.append(term(t.unit, t.prefix, e));
    }
}

// The fraction x becomes when it is multiplied by `factor` to the power `exponent`.
void scale(Decimal& numerator, Decimal& denominator, const UnitTable::Factor& factor, int exponent)
{
    if (exponent == 0)
        return;
    const int n = std::abs(exponent);
    Decimal up = raised(factor.numerator, n);
    Decimal down = raised(factor.denominator, n);
    if (exponent < 0)
        std::swap(up, down);
    numerator = multiply(numerator, up);
    denominator = multiply(denominator, down);
}

UnitTable::Factor single(const UnitTerm& t)
{
    return term(t.unit, t.prefix, 1).factor();
}

// The products people write in a unit of their own: W·h is Wh, mi/h is mph, nmi/h knots; a
// speed per minute in km or miles is one per hour; kg, m and s in the powers of a newton, a
// joule, a watt or a pascal are that unit.
void contract(Terms& terms, Decimal& numerator, Decimal& denominator)
{
    const Known& k = known();
    const auto find = [&terms](int unit, int exponent) -> UnitTerm* {
        for (UnitTerm& t : terms) {
            if (t.unit == unit && t.exponent == exponent)
                return &t;
        }
        return nullptr;
    };
    const auto remove = [&terms](const UnitTerm* t) { terms.remove(t - terms.data()); };

    if (terms.size() == 2) {
        if (UnitTerm* hour = find(k.hour, 1); hour && find(k.watt, 1)) {
            UnitTerm* watt = find(k.watt, 1);
            *watt = term(k.wattHour, watt->prefix, 1);
            remove(find(k.hour, 1));
        }
    }
    if (terms.size() == 2 && find(k.minute, -1)) {
        UnitTerm* length = find(k.mile, 1);
        if (!length) {
            length = find(k.metre, 1);
            if (length && length->prefix != k.kilo)
                length = nullptr;
        }
        if (length) {
            // Per minute is sixty times per hour.
            scale(numerator, denominator, {Decimal::fromMantissa(60, 0, false), Decimal::one()}, 1);
            *find(k.minute, -1) = term(k.hour, -1, -1);
        }
    }
    if (terms.size() == 2 && find(k.hour, -1)) {
        if (UnitTerm* mile = find(k.mile, 1); mile && mile->prefix < 0) {
            *mile = term(k.mph, -1, 1);
            remove(find(k.hour, -1));
        } else if (UnitTerm* nautical = find(k.nauticalMile, 1); nautical && nautical->prefix < 0) {
            *nautical = term(k.knot, -1, 1);
            remove(find(k.hour, -1));
        }
    }
    // The SI's coherent units with names of their own.
    int kilogram = 0, metre = 0, second = 0;
    for (const UnitTerm& t : terms) {
        if (t.unit == k.gram && t.prefix == k.kilo)
            kilogram = t.exponent;
        else if (t.unit == k.metre && t.prefix < 0)
            metre = t.exponent;
        else if (t.unit == k.second && t.prefix < 0)
            second = t.exponent;
        else
            return;
    }
    struct Named {
        int kilogram, metre, second, unit;
    };
    const Named named[] = {
        {1, 1, -2, k.newton}, {1, 2, -2, k.joule}, {1, 2, -3, k.watt}, {1, -1, -2, k.pascal}};
    for (const Named& n : named) {
        if (n.kilogram == kilogram && n.metre == metre && n.second == second) {
            terms.clear();
            terms.append(term(n.unit, -1, 1));
            return;
        }
    }
}

} // namespace

namespace UnitAlgebra
{

QString describe(UnitId unit)
{
    if (unit == 0)
        return QStringLiteral("number");
    const UnitDefinition& definition = Units::definition(unit);
    if (definition.difference)
        return QStringLiteral("temperature difference");
    const char* key = Units::dimensionKey(definition.dimension);
    if (*key != '\0')
        return QString::fromLatin1(key);
    return u'=' + definition.symbol;
}

bool sameDimension(UnitId a, UnitId b)
{
    if (a == b)
        return true;
    if (a == 0 || b == 0)
        return false;
    return Units::definition(a).dimension == Units::definition(b).dimension;
}

bool isTemperature(UnitId unit)
{
    return unit != 0 && Units::definition(unit).dimension == Dimensions::kTemperature;
}

Decimal converted(const Decimal& x, UnitId from, UnitId to, UnitId* resultUnit)
{
    // The fraction from one unit to another, worked out once per pair in each thread: a
    // document converts between the same units on many lines.
    struct Conversion {
        UnitId from = 0;
        UnitId to = 0;
        UnitId target = 0;
        bool absolute = false;
        Decimal numerator;
        Decimal denominator;
        Decimal offsetFrom;
        Decimal offsetTo;
    };
    thread_local std::array<Conversion, 64> recent;
    Conversion& slot = recent[(from * 31 + to) % recent.size()];
    if (slot.from != from || slot.to != to || slot.target == 0) {
        const UnitDefinition& source = Units::definition(from);
        slot.from = from;
        slot.to = to;
        slot.absolute = !source.difference;
        slot.target = slot.absolute ? Units::asAbsolute(to) : Units::asDifference(to);
        const UnitDefinition& goal = Units::definition(slot.target);
        slot.numerator = multiply(source.factor.numerator, goal.factor.denominator);
        slot.denominator = multiply(source.factor.denominator, goal.factor.numerator);
        slot.offsetFrom = slot.absolute ? source.offset : Decimal::zero();
        slot.offsetTo = slot.absolute ? goal.offset : Decimal::zero();
    }
    if (resultUnit)
        *resultUnit = slot.target;
    if (from == slot.target)
        return x;
    Decimal value = x;
    if (!slot.offsetFrom.isZero())
        value = DecimalAdd(value, slot.offsetFrom, kRounding);
    // x × (source in SI) ÷ (target in SI), one rounding for the whole fraction.
    value = DecimalDivide(multiply(value, slot.numerator), slot.denominator, kRounding);
    if (!slot.offsetTo.isZero())
        value = DecimalSubtract(value, slot.offsetTo, kRounding);
    return value;
}

Decimal inSteps(const Decimal& x, UnitId from, UnitId to)
{
    if (from == to)
        return x;
    const UnitDefinition& source = Units::definition(from);
    const UnitDefinition& goal = Units::definition(to);
    const Decimal numerator =
        multiply(multiply(x, source.factor.numerator), goal.factor.denominator);
    const Decimal denominator = multiply(source.factor.denominator, goal.factor.numerator);
    return DecimalDivide(numerator, denominator, kRounding);
}

std::optional<Product> product(UnitId a, UnitId b, bool dividing)
{
    // A document multiplies the same units on many lines; each thread keeps what it worked
    // out, a bounded number of them.
    struct Known {
        std::optional<Product> product;
    };
    thread_local QHash<quint64, Known> known;
    const quint64 key = quint64(a) << 33 | quint64(b) << 1 | quint64(dividing);
    if (const auto found = known.constFind(key); found != known.constEnd())
        return found->product;
    if (known.size() > 4096)
        known.clear();
    const std::optional<Product> made = _product(a, b, dividing);
    known.insert(key, {made});
    return made;
}

std::optional<Product> _product(UnitId a, UnitId b, bool dividing)
{
    Product result;
    Terms left;
    Terms right;
    if (a != 0) {
        for (const UnitTerm& t : Units::definition(a).terms())
            appendExpanded(t, 1, left);
    }
    if (b != 0) {
        for (const UnitTerm& t : Units::definition(b).terms())
            appendExpanded(t, dividing ? -1 : 1, right);
    }
    // Each term on the right joins one on the left of the same unit, or else of the same
    // dimension, in the left one's unit: GB/MB and h/min cancel.
    for (const UnitTerm& r : right) {
        UnitTerm* same = nullptr;
        for (UnitTerm& l : left) {
            if (l.unit == r.unit) {
                same = &l;
                break;
            }
        }
        if (!same) {
            const Dimension dimension = term(r.unit, -1, 1).dimension();
            for (UnitTerm& l : left) {
                if (term(l.unit, -1, 1).dimension() == dimension) {
                    same = &l;
                    break;
                }
            }
        }
        if (!same) {
            left.append(r);
            continue;
        }
        if (same->prefix != r.prefix || same->unit != r.unit) {
            scale(result.numerator, result.denominator, single(r), r.exponent);
            scale(result.numerator, result.denominator, single(*same), -r.exponent);
        }
        const int exponent = same->exponent + r.exponent;
        if (std::abs(exponent) > Units::kMaxExponent)
            return std::nullopt;
        same->exponent = std::int8_t(exponent);
    }
    Terms terms;
    Dimension dimension;
    for (const UnitTerm& t : left) {
        if (t.exponent != 0) {
            terms.append(t);
            dimension = dimension * t.dimension();
        }
    }
    // What is left without a dimension is a number: N·m/J.
    if (dimension.isNone()) {
        for (const UnitTerm& t : terms)
            scale(result.numerator, result.denominator, single(t), t.exponent);
        result.unit = 0;
        return result;
    }
    contract(terms, result.numerator, result.denominator);
    if (terms.size() > UnitDefinition::kMaxTerms)
        return std::nullopt;
    result.unit = Units::compound({terms.data(), std::size_t(terms.size())});
    if (result.unit == 0)
        return std::nullopt;
    return result;
}

std::optional<UnitId> power(UnitId unit, int exponent)
{
    if (exponent == 0)
        return UnitId(0);
    Terms terms;
    for (UnitTerm t : Units::definition(unit).terms()) {
        const int e = t.exponent * exponent;
        if (std::abs(e) > Units::kMaxExponent)
            return std::nullopt;
        t.exponent = std::int8_t(e);
        terms.append(t);
    }
    const UnitId raisedUnit = Units::compound({terms.data(), std::size_t(terms.size())});
    if (raisedUnit == 0)
        return std::nullopt;
    return raisedUnit;
}

std::optional<UnitId> root(UnitId unit, int degree)
{
    Terms terms;
    for (UnitTerm t : Units::definition(unit).terms()) {
        if (t.exponent % degree != 0)
            return std::nullopt;
        t.exponent = std::int8_t(t.exponent / degree);
        terms.append(t);
    }
    const UnitId rooted = Units::compound({terms.data(), std::size_t(terms.size())});
    if (rooted == 0)
        return std::nullopt;
    return rooted;
}

} // namespace UnitAlgebra
