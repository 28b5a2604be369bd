// SPDX-License-Identifier: GPL-3.0-or-later
// Lines a person might write, and the ones no person would: numbers in every form the lexer
// reads, names, functions, operators, marks, phrases, units and conversions, nested, repeated
// and left unclosed,
// put into the document at random as whole lines or in the middle of one.
#include "StructureMutation.h"

#include <iterator>

namespace
{

using Input = StructureMutation::Input;

std::size_t below(std::mt19937_64& random, std::size_t bound)
{
    return bound ? random() % bound : 0;
}

template<std::size_t N> const char* pick(std::mt19937_64& random, const char* const (&choices)[N])
{
    return choices[below(random, N)];
}

const char* const kNumbers[] = {"0",
                                "7",
                                "-3.5",
                                "12.50",
                                "1,234.5",
                                "1.234,5",
                                "1 000 000",
                                "1\u202F234,5",
                                "10,00,000",
                                "1'234.5",
                                ".5",
                                ",5",
                                "5.",
                                "0x1F",
                                "0XFF",
                                "0b101",
                                "0o17",
                                "0x",
                                "1e3",
                                "2.5E-4",
                                "1e400",
                                "1e-400",
                                "9e9999",
                                "1e-9999",
                                "1e99999999999",
                                "12345678901234567890123456789012345678901",
                                "0.000000000000000000000000000000000000001",
                                "\u0661\u0662\u066B\u0665",
                                "\u0967\u0968",
                                "\uFF11\uFF12",
                                "\U0001D7D9",
                                "3249",
                                "39",
                                "2E\u2212"
                                "3",
                                "\u200E\u22121"};
const char* const kNames[] = {
    "x",      "R1", "net_2", "total", "Summe", "pi", "\u03C0", "e",   "E",   "monthly rent",
    "Coffee", "kg", "mod",   "of",    "as",    "x1", "log28",  "sum", "min", "Gr\u00F6\u00DFe",
    "in"};
const char* const kFunctions[] = {
    "sqrt", "ln",   "log",  "log2",    "exp",  "abs",   "round", "floor", "ceil", "sum",
    "min",  "max",  "avg",  "average", "mean", "sin",   "cos",   "tan",   "tg",   "asin",
    "acos", "atan", "sinh", "cosh",    "tanh", "asinh", "acosh", "atanh", "foo",  "SQRT"};
const char* const kOperators[] = {" + ",   "-",      " * ",    "/",         "^",      " ** ",
                                  " mod ", " x ",    "\u00B7", "\u00D7",    "\u00F7", "\u2212",
                                  "% of ", "% off ", "% on ",  " as % of ", " ",      "",
                                  " = ",   "; ",     ", "};
const char* const kMarks[] = {"!", "!!", "%", "\u00B0", "%%", "\u00B0!"};
const char* const kUnits[] = {"km",
                              "m",
                              "cm",
                              "mi",
                              "ft",
                              "inch",
                              "\u2033",
                              "\u2032",
                              "kg",
                              "lb",
                              "g",
                              "h",
                              "min",
                              "s",
                              "d",
                              "L",
                              "gal",
                              "km/h",
                              "m/s\u00B2",
                              "m^2",
                              "m\u00B2",
                              "kWh",
                              "kW h",
                              "N\u00B7m",
                              "GB",
                              "MiB",
                              "bit",
                              "\u00B0C",
                              "\u00B0F",
                              "K",
                              "rad",
                              "degrees",
                              "Hz",
                              "psi",
                              "fl oz",
                              "nautical miles",
                              "metres per second",
                              "kilometres",
                              "Meilen",
                              "heures",
                              "s\u207B\u00B9",
                              "k",
                              "M",
                              "thousand",
                              "Mio.",
                              "milliards",
                              "eggs"};
const char* const kTargets[] = {"mi",  "km",       "m",      "\u00B0F", "\u00B0C", "K",    "hex",
                                "bin", "oct",      "dec",    "h",       "s",       "kWh",  "mph",
                                "m/s", "cm\u00B3", "\u00B0", "rad",     "kg",      "March"};
const char* const kConversions[] = {" in ", " to ", " as ", " -> ", " \u2192 ", " en ", "in"};
const char* const kFrames[] = {
    "Label: ", "'note' ", "\"", "a: b: ", "x = ", "Monthly rent = ", "", "= ", "(", ")"};

Input expression(std::mt19937_64& random, int depth)
{
    if (depth <= 0)
        return below(random, 3) ? pick(random, kNumbers) : pick(random, kNames);
    switch (below(random, 13)) {
    case 0:
        return pick(random, kNumbers);
    case 1:
        return pick(random, kNames);
    case 2:
        return Input(pick(random, kFunctions)) + "(" + expression(random, depth - 1) +
               (below(random, 2) ? "; " + expression(random, depth - 1) : Input()) + ")";
    case 3:
        return Input(pick(random, kFunctions)) + " " + expression(random, depth - 1);
    case 4:
        return expression(random, depth - 1) + pick(random, kMarks);
    case 5:
        return "(" + expression(random, depth - 1) + (below(random, 8) ? ")" : "");
    case 6:
        return "-" + expression(random, depth - 1);
    case 7: {
        // Deep or long: what the bounds of the parser are there for.
        const std::size_t times = 1 + below(random, below(random, 4) ? 8 : 2000);
        const Input inner = expression(random, 0);
        if (below(random, 2))
            return Input(times, '(') + inner + Input(times, ')');
        Input chain = inner;
        for (std::size_t i = 0; i < times; ++i)
            chain += Input(pick(random, kOperators)) + expression(random, 0);
        return chain;
    }
    case 10:
        // Quantities: a unit after a number, glued or apart, side by side with another.
        return Input(pick(random, kNumbers)) + (below(random, 2) ? " " : "") +
               pick(random, kUnits) +
               (below(random, 4)
                    ? Input()
                    : " " + Input(pick(random, kNumbers)) + " " + pick(random, kUnits));
    case 11:
        // A conversion at the end, or one that does not end the statement.
        return expression(random, depth - 1) + pick(random, kConversions) + pick(random, kTargets) +
               (below(random, 5) ? Input() : Input(pick(random, kOperators)) + "1");
    default:
        return expression(random, depth - 1) + pick(random, kOperators) +
               expression(random, depth - 1);
    }
}

} // namespace

void StructureMutation::mutate(Input& input, std::mt19937_64& random, std::size_t maxLength)
{
    const Input line = pick(random, kFrames) + expression(random, int(below(random, 5)));
    // Keep the first byte, which chooses the locale.
    const std::size_t first = input.empty() ? 0 : 1;
    const std::size_t at = first + below(random, input.size() + 1 - first);
    if (below(random, 2)) {
        input.insert(at, line);
    } else {
        const std::size_t lineStart = input.rfind('\n', at);
        input.insert(lineStart == Input::npos ? first : lineStart + 1, line + "\n");
    }
    if (input.size() > maxLength)
        input.resize(maxLength);
}
