// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitTable.h"

#include "DecimalFunctions.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QSet>

#include <deque>

#include <array>
#include <string_view>

namespace
{

using UnitTable::Prefixes;
namespace D = Dimensions;

constexpr UnitTable::Unit kUnits[] = {
    // Length
    {u"m", u"", u"metre|metres|meter|meters|mètre|mètres", D::kLength, "1", "1", "0",
     Prefixes::Metric, "meter"},
    // Shown as "inch", never "in": a result copied back into a line keeps its unit.
    {u"inch", u"in. ″", u"inches|Zoll|pouce|pouces", D::kLength, "0.0254", "1", "0", Prefixes::None,
     "inch"},
    {u"ft", u"′", u"foot|feet|Fuß|Fuss|pied|pieds", D::kLength, "0.3048", "1", "0", Prefixes::None,
     "foot"},
    {u"yd", u"", u"yard|yards", D::kLength, "0.9144", "1", "0", Prefixes::None, "yard"},
    {u"mi", u"", u"mile|miles|Meile|Meilen", D::kLength, "1609.344", "1", "0", Prefixes::None,
     "mile"},
    {u"nmi", u"", u"nautical mile|nautical miles|Seemeile|Seemeilen|mille marin|milles marins",
     D::kLength, "1852", "1", "0", Prefixes::None, "nautical-mile"},
    {u"AU", u"", u"astronomical unit|astronomical units", D::kLength, "149597870700", "1", "0",
     Prefixes::None, "astronomical-unit"},
    {u"ly", u"", u"light year|light years|light-year|light-years|Lichtjahr|Lichtjahre", D::kLength,
     "9460730472580800", "1", "0", Prefixes::None, "light-year"},
    // Mass
    {u"g", u"", u"gram|grams|gramme|grammes|Gramm", D::kMass, "0.001", "1", "0", Prefixes::Metric,
     "gram"},
    {u"t", u"", u"tonne|tonnes|metric ton|metric tons|Tonne|Tonnen", D::kMass, "1000", "1", "0",
     Prefixes::None, "tonne"},
    {u"lb", u"lbs", u"pound|pounds", D::kMass, "0.45359237", "1", "0", Prefixes::None, "pound"},
    {u"oz", u"", u"ounce|ounces|Unze|Unzen", D::kMass, "0.028349523125", "1", "0", Prefixes::None,
     "ounce"},
    {u"stone", u"", u"stone|stones", D::kMass, "6.35029318", "1", "0", Prefixes::None, "stone"},
    {u"carat", u"", u"carat|carats", D::kMass, "0.0002", "1", "0", Prefixes::None, "carat"},
    // Time
    {u"s", u"sec", u"second|seconds|Sekunde|Sekunden|seconde|secondes", D::kTime, "1", "1", "0",
     Prefixes::Metric, "second"},
    {u"min", u"", u"minute|minutes|Minute|Minuten", D::kTime, "60", "1", "0", Prefixes::None,
     "minute"},
    {u"h", u"hr hrs Std Std.", u"hour|hours|Stunde|Stunden|heure|heures", D::kTime, "3600", "1",
     "0", Prefixes::None, "hour"},
    {u"d", u"", u"day|days|Tag|Tage|Tagen|jour|jours", D::kTime, "86400", "1", "0", Prefixes::None,
     "day"},
    {u"wk", u"", u"week|weeks|Woche|Wochen|semaine|semaines", D::kTime, "604800", "1", "0",
     Prefixes::None, "week"},
    // Area
    {u"ha", u"", u"hectare|hectares|Hektar", D::kArea, "10000", "1", "0", Prefixes::None,
     "hectare"},
    {u"ac", u"", u"acre|acres", D::kArea, "4046.8564224", "1", "0", Prefixes::None, "acre"},
    // Volume
    {u"L", u"l ℓ", u"litre|litres|liter|liters|Liter", D::kVolume, "0.001", "1", "0",
     Prefixes::Metric, "liter"},
    {u"gal", u"", u"gallon|gallons|US gallon|US gallons|Gallone|Gallonen", D::kVolume,
     "0.003785411784", "1", "0", Prefixes::None, "gallon"},
    {u"imp gal", u"", u"imperial gallon|imperial gallons", D::kVolume, "0.00454609", "1", "0",
     Prefixes::None, "gallon-imperial"},
    {u"qt", u"", u"quart|quarts", D::kVolume, "0.000946352946", "1", "0", Prefixes::None, "quart"},
    {u"pt", u"", u"pint|pints", D::kVolume, "0.000473176473", "1", "0", Prefixes::None, "pint"},
    {u"imp pt", u"", u"imperial pint|imperial pints", D::kVolume, "0.00056826125", "1", "0",
     Prefixes::None, ""},
    {u"cup", u"", u"cup|cups", D::kVolume, "0.0002365882365", "1", "0", Prefixes::None, "cup"},
    {u"fl oz", u"", u"fluid ounce|fluid ounces", D::kVolume, "0.0000295735295625", "1", "0",
     Prefixes::None, "fluid-ounce"},
    {u"tbsp", u"", u"tablespoon|tablespoons", D::kVolume, "0.00001478676478125", "1", "0",
     Prefixes::None, "tablespoon"},
    {u"tsp", u"", u"teaspoon|teaspoons", D::kVolume, "0.00000492892159375", "1", "0",
     Prefixes::None, "teaspoon"},
    {u"cc", u"", u"", D::kVolume, "0.000001", "1", "0", Prefixes::None, "cubic-centimeter"},
    // Speed
    {u"mph", u"", u"mile per hour|miles per hour", D::kSpeed, "0.44704", "1", "0", Prefixes::None,
     "mile-per-hour"},
    {u"kn", u"", u"knot|knots|Knoten|nœud|nœuds", D::kSpeed, "1852", "3600", "0", Prefixes::None,
     "knot"},
    // Force
    {u"N", u"", u"newton|newtons", D::kForce, "1", "1", "0", Prefixes::Metric, "newton"},
    {u"lbf", u"", u"pound-force|pounds-force", D::kForce, "4.4482216152605", "1", "0",
     Prefixes::None, "pound-force"},
    {u"kgf", u"kp", u"kilogram-force|kilograms-force", D::kForce, "9.80665", "1", "0",
     Prefixes::None, "kilogram-force"},
    {u"dyn", u"", u"dyne|dynes", D::kForce, "0.00001", "1", "0", Prefixes::None, ""},
    // Pressure
    {u"Pa", u"", u"pascal|pascals", D::kPressure, "1", "1", "0", Prefixes::Metric, "pascal"},
    {u"bar", u"", u"", D::kPressure, "100000", "1", "0", Prefixes::Metric, "bar"},
    {u"psi", u"", u"", D::kPressure, "44482216152605", "6451600000", "0", Prefixes::None,
     "pound-force-per-square-inch"},
    {u"atm", u"", u"atmosphere|atmospheres|Atmosphäre|Atmosphären", D::kPressure, "101325", "1",
     "0", Prefixes::None, "atmosphere"},
    {u"Torr", u"torr", u"", D::kPressure, "101325", "760", "0", Prefixes::None, ""},
    {u"mmHg", u"", u"", D::kPressure, "133.322387415", "1", "0", Prefixes::None, "millimeter-ofhg"},
    // Energy
    {u"J", u"", u"joule|joules", D::kEnergy, "1", "1", "0", Prefixes::Metric, "joule"},
    {u"cal", u"", u"calorie|calories|Kalorie|Kalorien", D::kEnergy, "4.184", "1", "0",
     Prefixes::Metric, "calorie"},
    {u"Wh", u"", u"watt hour|watt hours|watt-hour|watt-hours|Wattstunde|Wattstunden", D::kEnergy,
     "3600", "1", "0", Prefixes::Metric, "watt-hour"},
    {u"eV", u"", u"electronvolt|electronvolts", D::kEnergy, "0.0000000000000000001602176634", "1",
     "0", Prefixes::Metric, "electronvolt"},
    {u"BTU", u"Btu", u"", D::kEnergy, "1055.05585262", "1", "0", Prefixes::None,
     "british-thermal-unit"},
    // Power
    {u"W", u"", u"watt|watts", D::kPower, "1", "1", "0", Prefixes::Metric, "watt"},
    {u"hp", u"", u"horsepower", D::kPower, "745.69987158227022", "1", "0", Prefixes::None,
     "horsepower"},
    {u"PS", u"", u"Pferdestärke|Pferdestärken|cheval-vapeur|chevaux-vapeur", D::kPower, "735.49875",
     "1", "0", Prefixes::None, ""},
    // Frequency
    {u"Hz", u"", u"hertz", D::kFrequency, "1", "1", "0", Prefixes::Metric, "hertz"},
    {u"rpm", u"", u"", D::kFrequency, "1", "60", "0", Prefixes::None, "revolution-per-minute"},
    // Angle
    {u"rad", u"", u"radian|radians|Radiant|radiant|radiants", D::kAngle, "1", "1", "0",
     Prefixes::Metric, "radian"},
    {u"°", u"deg", u"degree|degrees|Grad|degré|degrés", D::kAngle, "pi", "180", "0", Prefixes::None,
     "degree"},
    // Information
    {u"bit", u"b", u"bit|bits", D::kInformation, "1", "1", "0", Prefixes::Data, "bit"},
    {u"B", u"", u"byte|bytes|Byte|octet|octets", D::kInformation, "8", "1", "0", Prefixes::Data,
     "byte"},
    // Temperature
    {u"K", u"", u"kelvin|kelvins", D::kTemperature, "1", "1", "0", Prefixes::None, "kelvin"},
    {u"°C", u"℃",
     u"degree Celsius|degrees Celsius|Celsius|Grad Celsius|degré Celsius|degrés Celsius",
     D::kTemperature, "1", "1", "273.15", Prefixes::None, "celsius"},
    {u"°F", u"℉", u"degree Fahrenheit|degrees Fahrenheit|Fahrenheit|Grad Fahrenheit",
     D::kTemperature, "5", "9", "459.67", Prefixes::None, "fahrenheit"},
};

// The prefixes people use; the tiniest and the largest would only make words of units ("am",
// "Pm"). Names are the English, German and French ones.
constexpr UnitTable::Prefix kPrefixes[] = {
    {u"E", u"exa", 18, 0, "exa"},
    {u"P", u"peta|péta", 15, 0, "peta"},
    {u"T", u"tera|téra", 12, 0, "tera"},
    {u"G", u"giga", 9, 0, "giga"},
    {u"M", u"mega|méga", 6, 0, "mega"},
    {u"k", u"kilo", 3, 0, "kilo"},
    {u"h", u"hecto|hekto", 2, 0, "hecto"},
    {u"da", u"deca|deka|déca", 1, 0, "deka"},
    {u"d", u"deci|dezi|déci", -1, 0, "deci"},
    {u"c", u"centi|zenti", -2, 0, "centi"},
    {u"m", u"milli", -3, 0, "milli"},
    {u"µ", u"micro|mikro", -6, 0, "micro"},
    {u"μ", u"", -6, 0, "micro"},
    {u"n", u"nano", -9, 0, "nano"},
    {u"p", u"pico|piko", -12, 0, "pico"},
    {u"Ki", u"kibi", 0, 10, "kibi"},
    {u"Mi", u"mebi", 0, 20, "mebi"},
    {u"Gi", u"gibi", 0, 30, "gibi"},
    {u"Ti", u"tebi", 0, 40, "tebi"},
    {u"Pi", u"pebi", 0, 50, "pebi"},
    {u"Ei", u"exbi", 0, 60, "exbi"},
};

bool prefixApplies(Prefixes rule, const UnitTable::Prefix& prefix)
{
    switch (rule) {
    case Prefixes::None:
        return false;
    case Prefixes::Metric:
        // No deca: "das" and "dam" are words.
        return prefix.powerOfTwo == 0 && prefix.powerOfTen <= 12 && prefix.powerOfTen != 1;
    case Prefixes::Data:
        return prefix.powerOfTwo != 0 || prefix.powerOfTen >= 3;
    }
    return false;
}

Decimal exactly(const char* text)
{
    if (std::string_view(text) == "pi")
        return DecimalPi();
    return Decimal::decimalNumberWithString(std::string_view(text));
}

// Words people write as words: the inch is "inch", "in." or ″, never "in"; "pm" and "am" are
// times of day.
bool isNeverAUnit(QStringView word)
{
    static constexpr QStringView kNever[] = {u"in", u"a",  u"e",  u"each",
                                             u"pm", u"am", u"PM", u"AM"};
    if (word.size() > 4)
        return false;
    for (const QStringView never : kNever) {
        if (word == never)
            return true;
    }
    return false;
}

// Every unit's own spellings, each looked up without making a string: symbols as they are,
// names lower-cased. A prefixed spelling is found by its prefix and the rest ("km" is k and m),
// so the table holds each unit once and is made in a moment, the first time a word follows a
// number.
struct Spellings {
    QHash<QStringView, int> symbols;
    QHash<QStringView, int> names;
    std::deque<QString> texts;
    // The first words, lower-cased, of the spellings of several words ("nautical", "fl"): only
    // after these are the words that follow looked at.
    QSet<QStringView> multiwordStarts;
    qsizetype longestKey = 0;
    std::array<UnitTable::Factor, std::size(kUnits)> factors;
    std::array<Decimal, std::size(kUnits)> offsets;
    std::array<UnitTable::Factor, std::size(kPrefixes)> prefixFactors;
    // The prefixes' names, lower-cased.
    std::array<QList<QStringView>, std::size(kPrefixes)> prefixNames;

    Spellings()
    {
        for (int p = 0; p < int(std::size(kPrefixes)); ++p) {
            const UnitTable::Prefix& prefix = kPrefixes[p];
            Decimal power = Decimal::one();
            if (prefix.powerOfTwo != 0)
                power = DecimalPower(Decimal::fromMantissa(2, 0, false),
                                     std::uint64_t(prefix.powerOfTwo), RoundingMode::RoundPlain);
            else
                power = Decimal::one().decimalNumberByMultiplyingByPowerOf10(prefix.powerOfTen);
            prefixFactors[std::size_t(p)] = {power, Decimal::one()};
            prefixNames[std::size_t(p)] = prefix.names.split(u'|', Qt::SkipEmptyParts);
        }
        for (int u = 0; u < int(std::size(kUnits)); ++u) {
            const UnitTable::Unit& unit = kUnits[u];
            factors[std::size_t(u)] = {exactly(unit.numerator), exactly(unit.denominator)};
            offsets[std::size_t(u)] = exactly(unit.offset);
            add(symbols, unit.symbol, u);
            for (const QStringView other : unit.otherSymbols.split(u' ', Qt::SkipEmptyParts))
                add(symbols, other, u);
            for (const QStringView name : unit.names.split(u'|', Qt::SkipEmptyParts))
                add(names, keep(name.toString().toLower()), u);
        }
        // The first words of every spelling of several words, bare and with each prefix the
        // unit takes.
        const auto addStart = [this](QStringView spelling, int unit) {
            const qsizetype space = spelling.indexOf(u' ');
            if (space <= 0)
                return;
            const QString first = spelling.first(space).toString().toLower();
            multiwordStarts.insert(keep(first));
            for (const UnitTable::Prefix& prefix : kPrefixes) {
                if (!prefixApplies(kUnits[unit].prefixes, prefix))
                    continue;
                for (const QStringView name : prefix.names.split(u'|', Qt::SkipEmptyParts))
                    multiwordStarts.insert(keep(name.toString() + first));
                multiwordStarts.insert(keep((prefix.symbol.toString() + first).toLower()));
            }
        };
        for (auto it = symbols.constBegin(); it != symbols.constEnd(); ++it)
            addStart(it.key(), it.value());
        for (auto it = names.constBegin(); it != names.constEnd(); ++it)
            addStart(it.key(), it.value());
    }

    QStringView keep(const QString& text)
    {
        texts.push_back(text);
        return texts.back();
    }

    void add(QHash<QStringView, int>& map, QStringView key, int unit)
    {
        if (isNeverAUnit(key) || map.contains(key))
            return;
        map.insert(key, unit);
        longestKey = std::max(longestKey, key.size() + 5);
    }

    // The unit spelled `text` exactly: itself, or a prefix and a unit that takes it. A unit's
    // own spelling wins ("Pa" is the pascal, "min" the minute, never prefixed ones).
    std::optional<UnitTable::Match> find(QStringView text, bool asName) const
    {
        const QHash<QStringView, int>& map = asName ? names : symbols;
        if (const auto found = map.constFind(text); found != map.constEnd())
            return UnitTable::Match{*found, -1, text.size()};
        for (int p = 0; p < int(std::size(kPrefixes)); ++p) {
            const UnitTable::Prefix& prefix = kPrefixes[p];
            const auto tryRest = [&](QStringView spelled) -> std::optional<UnitTable::Match> {
                // The first character tells most prefixes apart without a comparison.
                if (spelled.isEmpty() || text.size() <= spelled.size() ||
                    text.front() != spelled.front() || !text.startsWith(spelled))
                    return std::nullopt;
                const QStringView rest = text.sliced(spelled.size());
                const auto unit = map.constFind(rest);
                if (unit == map.constEnd() || !prefixApplies(kUnits[*unit].prefixes, prefix))
                    return std::nullopt;
                return UnitTable::Match{*unit, p, text.size()};
            };
            if (!asName) {
                if (const auto found = tryRest(prefix.symbol))
                    return found;
                continue;
            }
            for (const QStringView name : prefixNames[std::size_t(p)]) {
                if (const auto found = tryRest(name))
                    return found;
            }
        }
        return std::nullopt;
    }
};

const Spellings& spellings()
{
    static const Spellings table;
    return table;
}

// Characters that make a unit's symbol or name besides letters: the degree sign, the primes
// of feet and inches, ℃ and ℉.
bool isUnitCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u | 0x20) >= u'a' && (u | 0x20) <= u'z';
    return c.isLetter() || u == 0x00B0 || u == 0x2032 || u == 0x2033 || u == 0x2103 ||
           u == 0x2109 || c.isMark();
}

// Where a word of a unit ends. A hyphen joins two words ("light-year", "pound-force").
qsizetype wordEnd(QStringView text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size()) {
        if (isUnitCharacter(text[i]))
            ++i;
        else if (text[i] == u'-' && i > from && i + 1 < text.size() && text[i + 1].isLetter())
            ++i;
        else
            break;
    }
    return i;
}

// Lower-cases `text` into `buffer`, reusing its room.
QStringView folded(QStringView text, QString& buffer)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii) {
        buffer = text.toString().toLower();
        return buffer;
    }
    buffer.resize(text.size());
    QChar* out = buffer.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return buffer;
}

} // namespace

namespace UnitTable
{

std::span<const Unit> units()
{
    return kUnits;
}

std::span<const Prefix> prefixes()
{
    return kPrefixes;
}

const Factor& factorOf(std::size_t unit)
{
    return spellings().factors[unit];
}

const Factor& prefixFactorOf(std::size_t prefix)
{
    return spellings().prefixFactors[prefix];
}

const Decimal& offsetOf(std::size_t unit)
{
    return spellings().offsets[unit];
}

namespace
{

// The words looked up last, by a hash of their text: a document writes the same few units on
// line after line, and a word that is known is answered without the table.
struct RecentWord {
    QString word;
    std::optional<Match> match;
    bool startsSeveral = false;
};

RecentWord& recentSlot(QStringView word)
{
    thread_local std::array<RecentWord, 256> recent;
    std::uint32_t hash = std::uint32_t(word.size());
    for (const QChar c : word)
        hash = hash * 31 + c.unicode();
    return recent[(hash ^ (hash >> 8)) & 255];
}

std::optional<Match> matchWords(QStringView text, qsizetype first);

} // namespace

std::optional<Match> match(QStringView text)
{
    const qsizetype first = wordEnd(text, 0);
    if (first == 0)
        return std::nullopt;
    const QStringView word = text.first(first);
    RecentWord& slot = recentSlot(word);
    const bool dotted = first < text.size() && text[first] == u'.';
    const bool spaced = first + 1 < text.size() && text[first] == u' ';
    if (slot.word != word) {
        // What the word alone is, and whether it may begin a spelling of several words.
        thread_local QString buffer;
        slot.word = word.toString();
        slot.match = matchWords(word, first);
        slot.startsSeveral = spellings().multiwordStarts.contains(folded(word, buffer));
    }
    if (dotted || (spaced && slot.startsSeveral))
        return matchWords(text, first);
    return slot.match;
}

namespace
{

std::optional<Match> matchWords(QStringView text, qsizetype first)
{
    const Spellings& table = spellings();
    thread_local QString buffer;
    std::optional<UnitTable::Match> best;
    const auto consider = [&](qsizetype length, bool asName) {
        if ((best && best->length >= length) || length > table.longestKey)
            return;
        const QStringView candidate = text.first(length);
        // A symbol is never a prefix alone, nor one that cuts a word: "kg" in "kgs" is none.
        if (isNeverAUnit(candidate))
            return;
        if (const auto found = table.find(asName ? folded(candidate, buffer) : candidate, asName))
            best = Match{found->unit, found->prefix, length, asName};
    };
    // Several words, for names like "nautical miles" and symbols like "fl oz".
    qsizetype end =
        table.multiwordStarts.contains(folded(text.first(first), buffer)) ? first : text.size();
    for (int words = 0; words < 3 && end + 1 < text.size() && text[end] == u' '; ++words) {
        const qsizetype next = wordEnd(text, end + 1);
        if (next == end + 1 || next > table.longestKey)
            break;
        consider(next, true);
        consider(next, false);
        end = next;
    }
    // "in." and "Std." are written with a dot.
    if (first < text.size() && text[first] == u'.')
        consider(first + 1, false);
    consider(first, false);
    consider(first, true);
    return best;
}

} // namespace

std::optional<Scale> matchScale(QStringView text, bool longScale, bool glued)
{
    const qsizetype end = wordEnd(text, 0);
    if (end == 0)
        return std::nullopt;
    const QStringView word = text.first(end);
    const bool dotted = end < text.size() && text[end] == u'.';
    thread_local QString buffer;
    const QStringView lower = folded(word, buffer);
    // The short forms, case-sensitive as they are written.
    if (word == u"k" || word == u"M")
        return glued ? std::optional<Scale>(Scale{word == u"k" ? 3 : 6, 1}) : std::nullopt;
    if (dotted && (word == u"Tsd" || word == u"Mio" || word == u"Mrd"))
        return Scale{word == u"Tsd" ? 3 : word == u"Mio" ? 6 : 9, end + 1};
    struct Word {
        QStringView text;
        int power;
    };
    static constexpr Word kWords[] = {
        {u"thousand", 3},   {u"thousands", 3}, {u"tausend", 3},   {u"mille", 3},
        {u"million", 6},    {u"millions", 6},  {u"millionen", 6}, {u"milliarde", 9},
        {u"milliarden", 9}, {u"milliard", 9},  {u"milliards", 9},
    };
    for (const Word& known : kWords) {
        if (lower == known.text)
            return Scale{known.power, end};
    }
    if (lower == u"billion" || lower == u"billions" || lower == u"billionen")
        return Scale{longScale ? 12 : 9, end};
    return std::nullopt;
}

} // namespace UnitTable
