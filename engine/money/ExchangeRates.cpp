// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeRates.h"

#include "Currency.h"
#include "FixedEuroRates.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace
{

// Wide enough for the exact product of an amount and two rates with the digits a quotient of
// 41 digits needs on top (at most 119 decimal digits), and made without allocating.
using BigInt = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<
    512, 512, boost::multiprecision::unsigned_magnitude, boost::multiprecision::unchecked, void>>;

const CurrencyCode kEuro = CurrencyCode::of("EUR");
constexpr int kDaysInAWeek = 7;

bool isPositive(const Decimal& d)
{
    return !d.isNaN() && !d.isZero() && !d.isNegative();
}

// An exact product of Decimals: a whole number times a power of ten, with a sign.
struct Exact {
    BigInt coefficient = 1;
    long long exponent = 0;
    bool negative = false;

    void multiplyBy(const Decimal& d)
    {
        const unsigned __int128 c = d.coefficient();
        coefficient *= (BigInt(static_cast<std::uint64_t>(c >> 64)) << 64) |
                       BigInt(static_cast<std::uint64_t>(c));
        exponent += d.exponent();
        negative = negative != d.isNegative();
    }
};

// The powers of ten up to what an exact product of three 38-digit numbers and its scale reach.
constexpr int kLargestPower = 130;

const BigInt& powerOfTen(int exponent)
{
    static const std::array<BigInt, kLargestPower + 1> powers = [] {
        std::array<BigInt, kLargestPower + 1> table;
        table[0] = 1;
        for (std::size_t i = 1; i < table.size(); ++i)
            table[i] = table[i - 1] * 10;
        return table;
    }();
    return powers[std::size_t(std::clamp(exponent, 0, kLargestPower))];
}

int digitsOf(const BigInt& n)
{
    int digits = 1;
    while (digits <= kLargestPower && n >= powerOfTen(digits))
        ++digits;
    return digits;
}

// numerator / denominator, rounded once to 38 significant digits, a tie away from zero, as
// Decimal rounds its own products and quotients.
Decimal roundedQuotient(const Exact& numerator, const Exact& denominator)
{
    if (numerator.coefficient == 0)
        return Decimal::zero();
    constexpr int kPrecision = Decimal::kMaxDigits;
    BigInt top = numerator.coefficient;
    BigInt bottom = denominator.coefficient;
    // Two digits beyond the precision at least, so that the quotient's own digits decide.
    const long long scale = kPrecision + 2 - (digitsOf(top) - digitsOf(bottom)) + 1;
    if (scale > 0)
        top *= powerOfTen(int(scale));
    else if (scale < 0)
        bottom *= powerOfTen(int(-scale));
    BigInt quotient;
    BigInt remainder;
    boost::multiprecision::divide_qr(top, bottom, quotient, remainder);
    long long exponent = numerator.exponent - denominator.exponent - scale;

    const int extra = digitsOf(quotient) - kPrecision;
    if (extra > 0) {
        const BigInt& divisor = powerOfTen(extra);
        BigInt kept;
        BigInt dropped;
        boost::multiprecision::divide_qr(quotient, divisor, kept, dropped);
        // Half or more of the last kept digit goes up; what the division left only adds.
        if (dropped * 2 >= divisor)
            ++kept;
        quotient = kept;
        exponent += extra;
        if (digitsOf(quotient) > kPrecision) {
            quotient /= 10;
            ++exponent;
        }
    }
    const bool negative = numerator.negative != denominator.negative;
    constexpr long long kClamp = 1'000'000;
    exponent = std::clamp(exponent, -kClamp, kClamp);
    const auto low =
        static_cast<std::uint64_t>(quotient & std::numeric_limits<std::uint64_t>::max());
    const auto high = static_cast<std::uint64_t>(quotient >> 64);
    return Decimal::fromMantissa((static_cast<unsigned __int128>(high) << 64) | low, int(exponent),
                                 negative);
}

// The fixed rate as a Decimal, read once.
const Decimal& fixedRate(const FixedEuroRates::Entry& entry)
{
    static const std::vector<Decimal> rates = [] {
        std::vector<Decimal> read;
        for (const FixedEuroRates::Entry& each : FixedEuroRates::all())
            read.push_back(Decimal::decimalNumberWithString(std::string_view(each.unitsPerEuro)));
        return read;
    }();
    return rates[std::size_t(&entry - FixedEuroRates::all().data())];
}

} // namespace

bool ExchangeRates::setEuroRate(CurrencyCode currency, const Decimal& unitsPerEuro,
                                const RateSource& source)
{
    if (!Currency::isKnown(currency) || currency == kEuro || !isPositive(unitsPerEuro))
        return false;
    m_euroRates.insert(currency.packed(), EuroRate{unitsPerEuro, source});
    return true;
}

bool ExchangeRates::setRate(const Decimal& fromAmount, CurrencyCode from, const Decimal& toAmount,
                            CurrencyCode to, const RateSource& source)
{
    if (!Currency::isKnown(from) || !Currency::isKnown(to) || from == to ||
        !isPositive(fromAmount) || !isPositive(toAmount))
        return false;
    m_pairRates.removeIf([&](const PairRate& rate) {
        return rate.source.kind == source.kind &&
               ((rate.from == from && rate.to == to) || (rate.from == to && rate.to == from));
    });
    m_pairRates.append(PairRate{from, to, fromAmount, toAmount, source});
    return true;
}

ExchangeRates ExchangeRates::withDocumentRate(const Decimal& fromAmount, CurrencyCode from,
                                              const Decimal& toAmount, CurrencyCode to,
                                              int line) const
{
    ExchangeRates copy = *this;
    copy.setRate(fromAmount, from, toAmount, to, RateSource::documentLine(line));
    return copy;
}

std::optional<ExchangeRates::Leg> ExchangeRates::_pairLeg(CurrencyCode from, CurrencyCode to,
                                                          RateSource::Kind kind) const
{
    for (const PairRate& rate : m_pairRates) {
        if (rate.source.kind != kind)
            continue;
        if (rate.from == from && rate.to == to)
            return Leg{rate.toAmount, rate.fromAmount, rate.source};
        if (rate.from == to && rate.to == from)
            return Leg{rate.fromAmount, rate.toAmount, rate.source};
    }
    return std::nullopt;
}

std::optional<ExchangeRates::Leg> ExchangeRates::_euroLeg(CurrencyCode currency, bool toEuro) const
{
    const CurrencyCode from = toEuro ? currency : kEuro;
    const CurrencyCode to = toEuro ? kEuro : currency;
    for (const RateSource::Kind kind : {RateSource::Kind::Document, RateSource::Kind::RatesFile}) {
        if (std::optional<Leg> leg = _pairLeg(from, to, kind))
            return leg;
    }
    const auto leg = [toEuro](const Decimal& unitsPerEuro, const RateSource& source) {
        return toEuro ? Leg{Decimal::one(), unitsPerEuro, source}
                      : Leg{unitsPerEuro, Decimal::one(), source};
    };
    if (const FixedEuroRates::Entry* fixed = FixedEuroRates::find(currency))
        return leg(fixedRate(*fixed),
                   RateSource{RateSource::Kind::FixedEuro, fixed->since(), QString(), 0});
    const auto bank = m_euroRates.constFind(currency.packed());
    if (bank != m_euroRates.constEnd())
        return leg(bank->unitsPerEuro, bank->source);
    return std::nullopt;
}

std::optional<Conversion> ExchangeRates::convert(const Decimal& amount, CurrencyCode from,
                                                 CurrencyCode to) const
{
    if (amount.isNaN() || !Currency::isKnown(from) || !Currency::isKnown(to))
        return std::nullopt;
    if (from == to)
        return Conversion{amount, Decimal::one(), {}};

    std::vector<Leg> legs;
    const std::optional<Leg> documentPair = _pairLeg(from, to, RateSource::Kind::Document);
    const std::optional<Leg> fromEuroSide = from == kEuro ? std::nullopt : _euroLeg(from, true);
    const std::optional<Leg> toEuroSide = to == kEuro ? std::nullopt : _euroLeg(to, false);
    const bool throughEuro = (from == kEuro || fromEuroSide) && (to == kEuro || toEuroSide);
    const auto isDocument = [](const std::optional<Leg>& leg) {
        return leg && leg->source.kind == RateSource::Kind::Document;
    };
    // A document's rate wins: its direct one, else a way through the euro that takes one.
    if (documentPair) {
        legs.push_back(*documentPair);
    } else if (throughEuro && (isDocument(fromEuroSide) || isDocument(toEuroSide))) {
        for (const auto& leg : {fromEuroSide, toEuroSide}) {
            if (leg)
                legs.push_back(*leg);
        }
    } else if (const std::optional<Leg> filePair =
                   _pairLeg(from, to, RateSource::Kind::RatesFile)) {
        legs.push_back(*filePair);
    } else if (throughEuro) {
        for (const auto& leg : {fromEuroSide, toEuroSide}) {
            if (leg)
                legs.push_back(*leg);
        }
    } else {
        return std::nullopt;
    }

    Exact rateNumerator;
    Exact rateDenominator;
    Conversion conversion;
    for (const Leg& leg : legs) {
        rateNumerator.multiplyBy(leg.numerator);
        rateDenominator.multiplyBy(leg.denominator);
        conversion.sources.push_back(leg.source);
    }
    Exact amountNumerator = rateNumerator;
    amountNumerator.multiplyBy(amount);
    conversion.amount = roundedQuotient(amountNumerator, rateDenominator);
    conversion.rate = roundedQuotient(rateNumerator, rateDenominator);
    return conversion;
}

bool ExchangeRates::hasRate(CurrencyCode from, CurrencyCode to) const
{
    return convert(Decimal::one(), from, to).has_value();
}

std::optional<RateSource> ExchangeRates::bankSource() const
{
    if (m_euroRates.isEmpty())
        return std::nullopt;
    return m_euroRates.cbegin()->source;
}

bool ExchangeRates::isOlderThanAWeek(const RateSource& source, const QDate& today)
{
    return source.kind == RateSource::Kind::Bank && source.date.isValid() &&
           source.date.daysTo(today) > kDaysInAWeek;
}

bool ExchangeRates::isOlderThanAWeek(const Conversion& conversion, const QDate& today)
{
    return std::any_of(conversion.sources.begin(), conversion.sources.end(),
                       [&](const RateSource& source) { return isOlderThanAWeek(source, today); });
}
