// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeRates.h"

#include "Currency.h"
#include "FixedEuroRates.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <limits>

namespace
{

using BigInt = boost::multiprecision::cpp_int;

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

int digitsOf(const BigInt& n)
{
    int digits = 0;
    BigInt rest = n;
    // A first estimate from the bits, then exact.
    const std::size_t bits = rest == 0 ? 0 : boost::multiprecision::msb(rest) + 1;
    digits = int(double(bits) * 0.30102999566398120) - 1;
    if (digits > 0)
        rest /= boost::multiprecision::pow(BigInt(10), unsigned(digits));
    else
        digits = 0;
    while (rest != 0) {
        rest /= 10;
        ++digits;
    }
    return std::max(digits, 1);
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
        top *= boost::multiprecision::pow(BigInt(10), unsigned(scale));
    else if (scale < 0)
        bottom *= boost::multiprecision::pow(BigInt(10), unsigned(-scale));
    BigInt quotient;
    BigInt remainder;
    boost::multiprecision::divide_qr(top, bottom, quotient, remainder);
    long long exponent = numerator.exponent - denominator.exponent - scale;

    const int extra = digitsOf(quotient) - kPrecision;
    if (extra > 0) {
        const BigInt divisor = boost::multiprecision::pow(BigInt(10), unsigned(extra));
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
    if (const FixedEuroRates::Entry* fixed = FixedEuroRates::find(currency)) {
        return leg(Decimal::decimalNumberWithString(std::string_view(fixed->unitsPerEuro)),
                   RateSource{RateSource::Kind::FixedEuro, fixed->since(), QString(), 0});
    }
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
