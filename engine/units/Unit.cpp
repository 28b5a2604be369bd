// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit.h"

#include "DecimalFunctions.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>

namespace
{

constexpr RoundingMode kRounding = RoundingMode::RoundPlain;

// A document can make units without end ("m^2 s^3 kg", "m^2 s^3 kg^2" ...); the process keeps
// this many, and a line that would make one more has no result.
constexpr UnitId kMaxUnits = 1 << 16;

std::size_t prefixSlots()
{
    return UnitTable::prefixes().size() + 1;
}

UnitId simpleCount()
{
    return UnitId(UnitTable::units().size() * prefixSlots());
}

QString superscript(int exponent)
{
    static constexpr char16_t kDigits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString text;
    if (exponent < 0)
        text += QChar(0x207B);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 10)
        text += QChar(kDigits[magnitude / 10]);
    text += QChar(kDigits[magnitude % 10]);
    return text;
}

QString termSymbol(const UnitTerm& term, int exponent)
{
    QString text;
    if (term.prefix >= 0)
        text += UnitTable::prefixes()[std::size_t(term.prefix)].symbol;
    text += UnitTable::units()[std::size_t(term.unit)].symbol;
    if (exponent != 1)
        text += superscript(exponent);
    return text;
}

// "km/h", "m/s²", "N·m", "kg·m⁻¹·s⁻²": one term below the line takes a slash, several take
// negative powers, which read back as they are written.
QString symbolOf(std::span<const UnitTerm> terms)
{
    QString above;
    int below = 0;
    for (const UnitTerm& term : terms) {
        if (term.exponent > 0) {
            if (!above.isEmpty())
                above += QChar(0x00B7);
            above += termSymbol(term, term.exponent);
        } else {
            ++below;
        }
    }
    QString text = above;
    for (const UnitTerm& term : terms) {
        if (term.exponent > 0)
            continue;
        if (below == 1 && !above.isEmpty()) {
            text += u'/' + termSymbol(term, -term.exponent);
        } else {
            if (!text.isEmpty())
                text += QChar(0x00B7);
            text += termSymbol(term, term.exponent);
        }
    }
    return text;
}

QString cldrTerm(const UnitTerm& term, int exponent)
{
    const char* unit = UnitTable::units()[std::size_t(term.unit)].cldr;
    if (*unit == '\0')
        return QString();
    QString text;
    if (exponent == 2)
        text = QStringLiteral("square-");
    else if (exponent == 3)
        text = QStringLiteral("cubic-");
    else if (exponent != 1)
        text = QStringLiteral("pow%1-").arg(exponent);
    if (term.prefix >= 0)
        text += QLatin1StringView(UnitTable::prefixes()[std::size_t(term.prefix)].cldr);
    return text + QLatin1StringView(unit);
}

// CLDR's identifier: "kilometer-per-hour", "meter-per-square-second", "newton-meter".
QString cldrOf(std::span<const UnitTerm> terms)
{
    QStringList above;
    QStringList below;
    for (const UnitTerm& term : terms) {
        const int exponent = term.exponent > 0 ? term.exponent : -term.exponent;
        const QString part = cldrTerm(term, exponent);
        if (part.isEmpty())
            return QString();
        (term.exponent > 0 ? above : below).append(part);
    }
    if (above.isEmpty())
        return QString();
    QString text = above.join(u'-');
    if (!below.isEmpty())
        text += QStringLiteral("-per-") + below.join(u'-');
    return text;
}

bool isJoinedSymbol(QStringView symbol)
{
    return symbol == u"°" || symbol == u"′" || symbol == u"″";
}

Decimal raised(const Decimal& x, int exponent)
{
    return exponent == 1 ? x : DecimalPower(x, std::uint64_t(exponent), kRounding);
}

// The units made so far, by number. A number is read without a lock: it is published once its
// definition is complete and never changes after, and a value that carries it was made after.
class Registry
{
public:
    const UnitDefinition& definition(UnitId id)
    {
        // No unit, and a number no unit ever had, are a unit without terms.
        static const UnitDefinition none;
        if (id == 0 || id >= kMaxUnits)
            return none;
        if (const UnitDefinition* known = m_slots[id].load(std::memory_order_acquire))
            return *known;
        if (id >= m_firstCompound)
            return none;
        // A table unit is made the first time it is asked for.
        const QMutexLocker locker(&m_mutex);
        if (const UnitDefinition* known = m_slots[id].load(std::memory_order_relaxed))
            return *known;
        const std::size_t index = id - 1;
        UnitTerm term;
        term.unit = std::int16_t(index / prefixSlots());
        term.prefix = std::int8_t(int(index % prefixSlots()) - 1);
        return _publish(id, _make({&term, 1}, false));
    }

    UnitId compound(std::span<const UnitTerm> terms, bool difference)
    {
        QByteArray key(reinterpret_cast<const char*>(terms.data()),
                       qsizetype(terms.size() * sizeof(UnitTerm)));
        key.append(difference ? '\1' : '\0');
        const QMutexLocker locker(&m_mutex);
        if (const auto found = m_ids.constFind(key); found != m_ids.constEnd())
            return *found;
        if (m_next >= kMaxUnits)
            return 0;
        const UnitId id = m_next++;
        _publish(id, _make(terms, difference));
        m_ids.insert(key, id);
        return id;
    }

private:
    UnitDefinition _make(std::span<const UnitTerm> terms, bool difference) const
    {
        UnitDefinition made;
        made.termCount = int(terms.size());
        std::copy(terms.begin(), terms.end(), made.termArray.begin());
        made.difference = difference;
        Decimal numerator = Decimal::one();
        Decimal denominator = Decimal::one();
        for (const UnitTerm& term : terms) {
            made.dimension = made.dimension * term.dimension();
            const UnitTable::Factor factor = term.factor();
            numerator = DecimalMultiply(numerator, factor.numerator, kRounding);
            denominator = DecimalMultiply(denominator, factor.denominator, kRounding);
        }
        made.factor = {numerator, denominator};
        if (terms.size() == 1 && terms.front().exponent == 1 && !difference)
            made.offset = UnitTable::offsetOf(std::size_t(terms.front().unit));
        made.symbol = symbolOf(terms);
        made.joined = terms.size() == 1 && isJoinedSymbol(made.symbol);
        made.suffix = made.joined ? made.symbol : u' ' + made.symbol;
        made.cldr = cldrOf(terms);
        return made;
    }

    const UnitDefinition& _publish(UnitId id, UnitDefinition&& made)
    {
        m_definitions.push_back(std::move(made));
        const UnitDefinition* stored = &m_definitions.back();
        m_slots[id].store(stored, std::memory_order_release);
        return *stored;
    }

    QMutex m_mutex;
    std::deque<UnitDefinition> m_definitions;
    QHash<QByteArray, UnitId> m_ids;
    const UnitId m_firstCompound = simpleCount() + 1;
    UnitId m_next = m_firstCompound;
    std::unique_ptr<std::atomic<const UnitDefinition*>[]> m_slots {
        new std::atomic<const UnitDefinition*>[kMaxUnits] {}
    };
};

Registry& registry()
{
    static Registry units;
    return units;
}

int degreeIndex()
{
    static const int index = [] {
        const auto units = UnitTable::units();
        for (std::size_t u = 0; u < units.size(); ++u) {
            if (units[u].symbol == u"°")
                return int(u);
        }
        return -1;
    }();
    return index;
}

} // namespace

Dimension UnitTerm::dimension() const
{
    return UnitTable::units()[std::size_t(unit)].dimension.raised(exponent);
}

UnitTable::Factor UnitTerm::factor() const
{
    const UnitTable::Factor& base = UnitTable::factorOf(std::size_t(unit));
    Decimal numerator = base.numerator;
    Decimal denominator = base.denominator;
    if (prefix >= 0) {
        const UnitTable::Factor& scale = UnitTable::prefixFactorOf(std::size_t(prefix));
        numerator = DecimalMultiply(numerator, scale.numerator, kRounding);
        denominator = DecimalMultiply(denominator, scale.denominator, kRounding);
    }
    const int power = exponent > 0 ? exponent : -exponent;
    numerator = raised(numerator, power);
    denominator = raised(denominator, power);
    if (exponent < 0)
        std::swap(numerator, denominator);
    return {numerator, denominator};
}

namespace Units
{

UnitId simple(int unit, int prefix, int exponent)
{
    if (exponent == 1)
        return UnitId(1 + std::size_t(unit) * prefixSlots() + std::size_t(prefix + 1));
    const UnitTerm term{std::int16_t(unit), std::int8_t(prefix), std::int8_t(exponent)};
    return compound({&term, 1});
}

UnitId compound(std::span<const UnitTerm> terms, bool difference)
{
    // Terms of one unit and prefix are one: m·m is m².
    std::array<UnitTerm, UnitDefinition::kMaxTerms> merged{};
    std::size_t count = 0;
    for (const UnitTerm& term : terms) {
        UnitTerm* same = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            if (merged[i].unit == term.unit && merged[i].prefix == term.prefix)
                same = &merged[i];
        }
        if (same) {
            const int exponent = same->exponent + term.exponent;
            if (exponent > kMaxExponent || exponent < -kMaxExponent)
                return 0;
            same->exponent = std::int8_t(exponent);
            continue;
        }
        if (count == merged.size() || term.exponent == 0 || term.exponent > kMaxExponent ||
            term.exponent < -kMaxExponent)
            return 0;
        merged[count++] = term;
    }
    // The terms above the line first, then those below it, each in their order: the order
    // the symbol shows, so that a unit read back from its symbol is the same unit.
    std::stable_partition(merged.begin(), merged.begin() + std::ptrdiff_t(count),
                          [](const UnitTerm& term) { return term.exponent > 0; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (merged[i].exponent != 0)
            merged[kept++] = merged[i];
    }
    if (kept == 0)
        return 0;
    // A difference matters only for a temperature on a scale with its own zero.
    if (difference && !(kept == 1 && merged[0].exponent == 1 &&
                        !UnitTable::offsetOf(std::size_t(merged[0].unit)).isZero()))
        difference = false;
    if (kept == 1 && merged[0].exponent == 1 && !difference)
        return simple(merged[0].unit, merged[0].prefix);
    // Each thread keeps the compounds it asked for last, so that a document writing km/h on
    // every line takes the registry's lock once.
    struct Recent {
        std::array<UnitTerm, UnitDefinition::kMaxTerms> terms{};
        std::size_t count = 0;
        bool difference = false;
        UnitId id = 0;
    };
    thread_local std::array<Recent, 64> recent;
    std::uint32_t hash = std::uint32_t(kept) * 2 + (difference ? 1 : 0);
    for (std::size_t i = 0; i < kept; ++i)
        hash = hash * 131 + std::uint32_t(merged[i].unit) * 7 +
               std::uint32_t(merged[i].prefix + 1) * 3 + std::uint32_t(merged[i].exponent + 16);
    Recent& slot = recent[hash % recent.size()];
    if (slot.id != 0 && slot.count == kept && slot.difference == difference &&
        std::equal(merged.begin(), merged.begin() + std::ptrdiff_t(kept), slot.terms.begin()))
        return slot.id;
    const UnitId id = registry().compound({merged.data(), kept}, difference);
    slot = {merged, kept, difference, id};
    return id;
}

const UnitDefinition& definition(UnitId id)
{
    return registry().definition(id);
}

UnitId asDifference(UnitId id)
{
    const UnitDefinition& unit = definition(id);
    return unit.hasOffset() ? compound(unit.terms(), true) : id;
}

UnitId asAbsolute(UnitId id)
{
    const UnitDefinition& unit = definition(id);
    return unit.difference ? compound(unit.terms(), false) : id;
}

const char* dimensionKey(const Dimension& dimension)
{
    namespace D = Dimensions;
    struct Named {
        Dimension dimension;
        const char* key;
    };
    static constexpr Named kNamed[] = {
        {D::kLength, "length"},       {D::kMass, "mass"},
        {D::kTime, "duration"},       {D::kTemperature, "temperature"},
        {D::kAngle, "angle"},         {D::kInformation, "data"},
        {D::kArea, "area"},           {D::kVolume, "volume"},
        {D::kSpeed, "speed"},         {D::kAcceleration, "acceleration"},
        {D::kForce, "force"},         {D::kPressure, "pressure"},
        {D::kEnergy, "energy"},       {D::kPower, "power"},
        {D::kFrequency, "frequency"}, {D::kDataRate, "data rate"},
        {D::kNone, "number"},
    };
    for (const Named& named : kNamed) {
        if (named.dimension == dimension)
            return named.key;
    }
    return "";
}

UnitId degree()
{
    return simple(degreeIndex());
}

bool isDegree(UnitId id)
{
    return id == degree();
}

} // namespace Units
