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

// Quantities: units after numbers, in compound forms and after conversion words, exact; words
// that are no units keep their meaning.
inline constexpr HonestAnswer kUnitsEnglish[] = {
    {"5 km + 300 m", "5.3 km"},
    {"6 ft in cm", "182.88 cm"},
    {"60 km / 45 min", "80 km/h"},
    {"5 kg + 3 m", ""},
    {"5 km in miles", "3.11 mi"},
    {"24 inch to ft", "2 ft"},
    {"24 in to ft", ""},
    {"5 in March", "5"},
    {"in: 5", "5"},
    {"3 eggs", "3"},
    {"Coffee 2", "2"},
    {"50k", "50,000"},
    {"1.5M", "1,500,000"},
    {"1.5k", "1,500"},
    {"2 billion", "2,000,000,000"},
    {"3 m + 20 cm", "3.2 m"},
    {"5 kg + 3", "8 kg"},
    {"2 kW * 3 h", "6 kWh"},
    {"1 GB / (10 MB/s)", "100 s"},
    {"6 h / 45 min", "8"},
    {"5 ft 11 inch", "5.92 ft"},
    {"1 m 20 cm", "1.2 m"},
    {"2 h 30 min", "2.5 h"},
    {"5 m * 4 m", "20 m²"},
    {"3 m^2 + 1 m²", "4 m²"},
    {"sqrt(16 m²)", "4 m"},
    {"9.81 m/s²", "9.81 m/s²"},
    {"2 kg * 9.81 m/s²", "19.62 N"},
    {"2 kW h", "2 kW·h"},
    {"10 N·m", "10 N·m"},
    {"1 KiB in B", "1,024 B"},
    {"100 km/h in mph", "62.14 mph"},
    {"200 g + 10%", "220 g"},
    {"20% of 50 kg", "10 kg"},
    {"20 °C in °F", "68 °F"},
    {"0 K in °C", "-273.15 °C"},
    {"30 °C - 20 °C", "10 °C"},
    {"30 °C - 20 °C in °F", "18 °F"},
    {"20 °C + 5 K", "25 °C"},
    {"sin 30°", "0.5"},
    {"180° in rad", "3.14 rad"},
    {"255 in hex", "0xFF"},
    {"255 in bin", "0b11111111"},
    {"8 -> oct", "0o10"},
    {"2.5 in hex", ""},
    {"speed = 120 km/h", "120 km/h"},
    {"speed * 90 min", "180 km"},
    {"h = 3", "3"},
    {"2 h", "6"},
};

inline constexpr HonestAnswer kUnitsGerman[] = {
    {"1,5 km + 300 m", "1,8 km"},      {"5 Kilometer in Meilen", "3,11 mi"},
    {"2 Std 30 min", "2,5 h"},         {"3 Mio.", "3.000.000"},
    {"2 Milliarden", "2.000.000.000"}, {"1 Billion", "1.000.000.000.000"},
    {"20 °C in °F", "68 °F"},          {"5 kg + 3 m", ""},
};

inline constexpr HonestAnswer kUnitsFrench[] = {
    {"2 heures en minutes", "120 min"},
    {"5 km en miles", "3,11 mi"},
    {"2 milliards", "2 000 000 000"},
    {"1,5 kilomètre + 500 mètres", "2 km"},
};

} // namespace HonestAnswers
