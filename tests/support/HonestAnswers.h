// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lines people write and the answers they mean, as one document per locale, lines in order (a
// later line may use what an earlier one assigned). Each answer is the result's copy form with
// two fraction digits, the same in the window (a click, Ctrl+Shift+C, copied lines) and in
// kalocalc; an empty answer: no result. The window test and the kalocalc test both check them.

struct HonestAnswer {
    const char* line;
    const char* answer;
};

namespace HonestAnswers
{

inline constexpr HonestAnswer kEnglish[] = {
    {"sin(30°)", "0.5"},
    {"cos(60°)", "0.5"},
    {"10 * sin(30°)", "5"},
    {"10% * 200", "20"},
    {"20% of 50", "10"},
    {"18% of 64.80", "11.66"},
    {"3 x 4", "12"},
    {"-(3)", "-3"},
    {"x = 3", "3"},
    {"-x", "-3"},
    {"-sqrt(4)", "-2"},
    {"-pi", "-3.14"},
    {"-3!", "-6"},
    {"+5", "5"},
    {"-5^2", "-25"},
    {"-2 ^ 2", "-4"},
    {"-3 ^ 2 + 10", "1"},
    {"average(1; 2; 3)", "2"},
    {"sinh 1", "1.18"},
    {"e", "2.72"},
    {"P = 250000", "250,000"},
    {"r = 0.06 / 12", "0.005"},
    {"n = 360", "360"},
    {"P * r / (1 - (1 + r) ^ -n)", "1,498.88"},
    {"(2 + 3)(4 + 1)", "25"},
    {"2 pi", "6.28"},
    {"5 ** 2", "25"},
    {"2 · 3", "6"},
    {"5 10", ""},
    {"Room 12 3 chairs", ""},
    {"* 5", ""},
    {"sum(1, 2, 3)", "6"},
    {"avg(1,2,3)", "2"},
    {"1e-10 * 1e-10", "1E-20"},
    {"6.626e-34 * 3e8 / 500e-9", "3.98E-19"},
    {"R1 = 4700", "4,700"},
    {"R2 = 2200", "2,200"},
    {"1 / (1 / R1 + 1 / R2)", "1,498.55"},
    {"2 ^ -150", "7.01E-46"},
    {"3 ^ 0.5", "1.73"},
    {"2 ^ 1.5", "2.83"},
    {"1.5 ^ 2.5", "2.76"},
    {"pi", "3.14"},
    {"cos 90°", "0"},
    {"sin(pi)", "0"},
    {"tan 90°", ""},
    {"39!", "2.04E46"},
    {"52! / (5! * 47!)", "2,598,960"},
    {"2 ^ 1000", "1.07E301"},
    {"1e400", "1E400"},
    {"exp(1000)", "1.97E434"},
    {"1e-400", "1E-400"},
    {"exp(-300)", "5.15E-131"},
    {"0xFF", "255"},
    {"0b1010 + 0o17", "25"},
    {"x = 2", "2"},
    {"3x", "6"},
    {"7 mod 3", "1"},
    {"0.0000001", "0.0000001"},
    {"Coffee 2", "2"},
    {"Rent: 1200", "1,200"},
};

inline constexpr HonestAnswer kFrench[] = {
    {"1.5 + 1", "2,5"},
    {"1 234,5 + 1", "1 235,5"},
};

// Western grouping typed in India reads; the answer is written the Indian way.
inline constexpr HonestAnswer kIndianEnglish[] = {
    {"1,000,000 + 1", "10,00,001"},
    {"10,00,000 + 1", "10,00,001"},
};

} // namespace HonestAnswers
