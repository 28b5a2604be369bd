// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "Dimension.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>

// The units Kalo knows, each defined exactly by the SI and NIST SP 811 (the inch is 0.0254 m,
// the pound 0.45359237 kg, the US gallon 231 cubic inches), and the prefixes they take. Symbols
// are case-sensitive (mg and Mg, MB and Mb); names are not, in English, German and French, with
// their plurals. A few words are never units, because people write them as words: "in" (the
// inch is "inch", "in." or ″), "a", "e", "each", "am" and "pm", and every word not in the table.
// Symbols that are words in one of the three languages are left out ("au", "ct", "st"): their
// units go by their names.
namespace UnitTable
{

// How a unit takes prefixes.
enum class Prefixes : std::uint8_t {
    None,
    Metric, // the SI prefixes from pico to tera, deca aside
    Data,   // the SI prefixes from kilo up, and the binary ones: kB, MB, KiB, MiB
};

struct Unit {
    QStringView symbol;       // as shown
    QStringView otherSymbols; // what else is typed for it, case-sensitive, space-separated
    QStringView names;        // case-insensitive, English, German, French, '|'-separated
    Dimension dimension;
    // The unit in the SI's coherent units: numerator / denominator (exact decimal texts; "pi"
    // stands for π), and for an absolute temperature the offset: kelvin = (x + offset) × factor.
    const char* numerator;
    const char* denominator;
    const char* offset;
    Prefixes prefixes;
    // CLDR's identifier, for the names a screen reader speaks ("kilometer", "mile").
    const char* cldr;
};

struct Prefix {
    QStringView symbol;
    QStringView names; // English, German, French, '|'-separated
    int powerOfTen;    // 0 for a binary prefix
    int powerOfTwo;
    const char* cldr;
};

// Every unit and every prefix, in a fixed order: an index names one for the process's life.
std::span<const Unit> units();
std::span<const Prefix> prefixes();

// The exact factor of a unit or a prefix, as a fraction of Decimals.
struct Factor {
    Decimal numerator = Decimal::one();
    Decimal denominator = Decimal::one();
};
const Factor& factorOf(std::size_t unit);
const Factor& prefixFactorOf(std::size_t prefix);
// The offset of an absolute temperature's unit; zero for all others.
const Decimal& offsetOf(std::size_t unit);

// A unit written at the start of `text`: its unit and prefix (-1 for none), and how many
// characters it takes. A symbol must end where no letter follows; a name may be several words
// ("nautical miles"). The longest match wins: "kWh" is kilowatt-hour, not kW and h.
struct Match {
    int unit = -1;
    int prefix = -1;
    qsizetype length = 0;
    bool name = false; // a name ("kilometres"), not a symbol
};
std::optional<Match> match(QStringView text);

// A word that scales the number before it, where no unit follows: "k", "M", "thousand",
// "million", "billion" and their German and French forms ("Tsd.", "Mio.", "Mrd.", "mille",
// "milliards"). The power of ten, and the characters it takes. "billion" is 10^9 in English and
// 10^12 in German and French (`longScale`), whose word for 10^9 is "Milliarde", "milliard". "k"
// and "M" count only `glued` to the number ("50k", "1.5M"): apart, they are letters.
struct Scale {
    int powerOfTen = 0;
    qsizetype length = 0;
};
std::optional<Scale> matchScale(QStringView text, bool longScale, bool glued);

} // namespace UnitTable
