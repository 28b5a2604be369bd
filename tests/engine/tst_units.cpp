// SPDX-License-Identifier: GPL-3.0-or-later
// Units of measure: the table against the definitions, what units make of each other, the
// words that stay words, and why a line with units that do not fit has no result.
#include "ArithmeticEvaluator.h"
#include "LineChecks.h"
#include "Unit.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace LineChecks;

class TestUnits : public QObject
{
    Q_OBJECT
private slots:
    void definitions_data();
    void definitions();
    void arithmetic_data();
    void arithmetic();
    void temperatures_data();
    void temperatures();
    void wordsStayWords_data();
    void wordsStayWords();
    void scaleWordsAndBases_data();
    void scaleWordsAndBases();
    void otherLanguages_data();
    void otherLanguages();
    void reasons_data();
    void reasons();
    void totalInTheFirstLinesUnit();
    void unitsAreTheSameInEveryThread();
};

// Each unit converted to the unit it is defined by, the expected value written out from the
// SI brochure and NIST SP 811 (and, where a factor is a fraction, from exact decimal
// arithmetic), never from Kalo's own table.
void TestUnits::definitions_data()
{
    addLineColumns();
    // Length
    row("inch", u"1 inch in m"_qs, u"0.0254 m"_qs);
    row("foot", u"1 ft in m"_qs, u"0.3048 m"_qs);
    row("yard", u"1 yd in m"_qs, u"0.9144 m"_qs);
    row("mile", u"1 mi in m"_qs, u"1609.344 m"_qs);
    row("nautical mile", u"1 nmi in m"_qs, u"1852 m"_qs);
    row("astronomical unit", u"1 AU in km"_qs, u"149597870.7 km"_qs);
    row("light year", u"1 ly in m"_qs, u"9460730472580800 m"_qs);
    row("feet in inches", u"1 ft in inch"_qs, u"12 inch"_qs);
    row("24 inches are 2 feet", u"24 inch to ft"_qs, u"2 ft"_qs);
    row("micrometre", u"1 µm in mm"_qs, u"0.001 mm"_qs);
    // Mass
    row("pound", u"1 lb in kg"_qs, u"0.45359237 kg"_qs);
    row("ounce", u"1 oz in g"_qs, u"28.349523125 g"_qs);
    row("stone", u"1 stone in lb"_qs, u"14 lb"_qs);
    row("tonne", u"1 t in kg"_qs, u"1000 kg"_qs);
    row("carat", u"1 carat in mg"_qs, u"200 mg"_qs);
    // Time
    row("hour", u"1 h in s"_qs, u"3600 s"_qs);
    row("day", u"1 d in h"_qs, u"24 h"_qs);
    row("week", u"1 wk in d"_qs, u"7 d"_qs);
    // Area and volume
    row("acre", u"1 acre in m^2"_qs, u"4046.8564224 m²"_qs);
    row("hectare", u"1 ha in m²"_qs, u"10000 m²"_qs);
    row("US gallon in cubic inches", u"1 gal in inch^3"_qs, u"231 inch³"_qs);
    row("US gallon", u"1 gal in L"_qs, u"3.785411784 L"_qs);
    row("imperial gallon", u"1 imp gal in L"_qs, u"4.54609 L"_qs);
    row("quart", u"1 qt in L"_qs, u"0.946352946 L"_qs);
    row("pint", u"1 pt in mL"_qs, u"473.176473 mL"_qs);
    row("cup", u"1 cup in mL"_qs, u"236.5882365 mL"_qs);
    row("fluid ounce", u"1 fl oz in mL"_qs, u"29.5735295625 mL"_qs);
    row("tablespoon", u"1 tbsp in mL"_qs, u"14.78676478125 mL"_qs);
    row("teaspoon", u"1 tsp in mL"_qs, u"4.92892159375 mL"_qs);
    row("cubic centimetre", u"1 cc in mL"_qs, u"1 mL"_qs);
    row("litre in cubic metres", u"1000 L in m³"_qs, u"1 m³"_qs);
    // Speed, force, pressure
    row("mile per hour", u"1 mph in km/h"_qs, u"1.609344 km/h"_qs);
    row("knot", u"1 kn in km/h"_qs, u"1.852 km/h"_qs);
    row("metre per second", u"1 m/s in km/h"_qs, u"3.6 km/h"_qs);
    row("pound-force", u"1 lbf in N"_qs, u"4.4482216152605 N"_qs);
    row("kilogram-force", u"1 kgf in N"_qs, u"9.80665 N"_qs);
    row("dyne", u"1 dyn in N"_qs, u"0.00001 N"_qs);
    row("psi", u"1 psi in Pa"_qs, u"6894.7572931683613367226734453468906938 Pa"_qs);
    row("atmosphere", u"1 atm in Pa"_qs, u"101325 Pa"_qs);
    row("bar", u"1 bar in kPa"_qs, u"100 kPa"_qs);
    row("torr", u"760 Torr in atm"_qs, u"1 atm"_qs);
    row("millimetre of mercury", u"1 mmHg in Pa"_qs, u"133.322387415 Pa"_qs);
    // Energy, power, frequency
    row("calorie", u"1 kcal in kJ"_qs, u"4.184 kJ"_qs);
    row("kilowatt-hour", u"1 kWh in MJ"_qs, u"3.6 MJ"_qs);
    row("electronvolt", u"1 eV in J"_qs, u"0.0000000000000000001602176634 J"_qs);
    row("British thermal unit", u"1 BTU in J"_qs, u"1055.05585262 J"_qs);
    row("horsepower", u"1 hp in W"_qs, u"745.69987158227022 W"_qs);
    row("metric horsepower", u"1 PS in W"_qs, u"735.49875 W"_qs);
    row("revolutions per minute", u"60 rpm in Hz"_qs, u"1 Hz"_qs);
    // Angle
    row("half a turn", u"180° in rad"_qs, u"3.1415926535897932384626433832795028842 rad"_qs);
    row("degrees by name", u"90 degrees in °"_qs, u"90°"_qs);
    // Data
    row("byte", u"1 B in bit"_qs, u"8 bit"_qs);
    row("kibibyte", u"1 KiB in B"_qs, u"1024 B"_qs);
    row("megabyte", u"1 MB in kB"_qs, u"1000 kB"_qs);
    row("gibibyte", u"1 GiB in MiB"_qs, u"1024 MiB"_qs);
    row("megabit", u"1 Mb in kB"_qs, u"125 kB"_qs);
    row("case of data symbols", u"8 Mbit in MB"_qs, u"1 MB"_qs);
}

void TestUnits::definitions()
{
    checkLine();
}

void TestUnits::arithmetic_data()
{
    addLineColumns();
    row("sum in the left unit", u"5 km + 300 m"_qs, u"5.3 km"_qs);
    row("difference in the left unit", u"1 m - 20 cm"_qs, u"0.8 m"_qs);
    row("a plain number takes the unit", u"5 kg + 3"_qs, u"8 kg"_qs);
    row("a plain number first", u"3 + 5 kg"_qs, u"8 kg"_qs);
    row("scaled", u"3 * 2.5 m"_qs, u"7.5 m"_qs);
    row("product of units", u"2 kW * 3 h"_qs, u"6 kWh"_qs);
    row("quotient of units", u"60 km / 45 min"_qs, u"80 km/h"_qs);
    row("quotient of one dimension", u"6 h / 45 min"_qs, u"8"_qs);
    row("data over a rate", u"1 GB / (10 MB/s)"_qs, u"100 s"_qs);
    row("rate times time", u"30 mph * 2 h"_qs, u"60 mi"_qs);
    row("energy over power", u"6 kWh / 3 kW"_qs, u"2 h"_qs);
    row("mass times acceleration", u"5 kg * 9.81 m/s²"_qs, u"49.05 N"_qs);
    row("per a number", u"1 / 4 s"_qs, u"0.25 s⁻¹"_qs);
    row("side by side", u"5 ft 11 inch in cm"_qs, u"180.34 cm"_qs);
    row("side by side, three", u"2 h 30 min 36 s in s"_qs, u"9036 s"_qs);
    row("side by side, then a product", u"2 h 30 min * 2"_qs, u"5 h"_qs);
    row("primes", u"5′11″ in inch"_qs, u"71 inch"_qs);
    row("square", u"(3 m)^2"_qs, u"9 m²"_qs);
    row("square of a sum", u"(1 m + 50 cm)^2"_qs, u"2.25 m²"_qs);
    row("written power", u"2 m^3 in L"_qs, u"2000 L"_qs);
    row("negative power", u"5 s^-1 in Hz"_qs, u"5 Hz"_qs);
    row("square root", u"sqrt(2.25 m²)"_qs, u"1.5 m"_qs);
    row("percentage added", u"200 g + 10%"_qs, u"220 g"_qs);
    row("percentage of", u"20% of 50 kg"_qs, u"10 kg"_qs);
    row("percentage off", u"10% off 80 km"_qs, u"72 km"_qs);
    row("as a percentage of", u"250 g as % of 1 kg"_qs, u"25%"_qs);
    row("remainder in the left unit", u"100 min mod 1 h"_qs, u"40 min"_qs);
    row("negated", u"-(5 km)"_qs, u"-5 km"_qs);
    row("rounded", u"round(2.345 km; 2)"_qs, u"2.35 km"_qs);
    row("absolute", u"abs(-3 m)"_qs, u"3 m"_qs);
    row("largest in one unit", u"max(1 km; 900 m; 0.5 mi)"_qs, u"1 km"_qs);
    row("average", u"avg(1 m; 50 cm)"_qs, u"0.75 m"_qs);
    row("sum of quantities", u"sum(1 m; 50 cm; 2)"_qs, u"3.5 m"_qs);
    row("sine of degrees", u"sin 30°"_qs, u"0.5"_qs);
    row("sine of radians", u"sin(pi rad)"_qs, u"0"_qs);
    row("cosine of degrees by name", u"cos(60 degrees)"_qs, u"0.5"_qs);
    row("angle from a function", u"asin(0.5)°"_qs, u"30°"_qs);
    row("a power of ten before a unit", u"2 * 10^3 m"_qs, u"2000 m"_qs);
    row("a variable holds a quantity", u"d in km"_qs, u"42.195 km"_qs, {u"d = 42195 m"_qs});
    row("a quantity in a variable's product", u"speed * 30 min"_qs, u"60 km"_qs,
        {u"speed = 120 km/h"_qs});
    row("a variable wins over a unit", u"2 h"_qs, u"6"_qs, {u"h = 3"_qs});
    row("a variable wins over a conversion", u"5 in h"_qs, u"15"_qs, {u"h = 3"_qs});
    row("a unit where the variable is another", u"2 h in min"_qs, u"120 min"_qs, {u"m = 3"_qs});
    row("compound written out", u"3 metres per second in km/h"_qs, u"10.8 km/h"_qs);
    row("kW h apart", u"2 kW h in kWh"_qs, u"2 kWh"_qs);
    row("exact beyond doubles", u"0.1 m + 0.2 m"_qs, u"0.3 m"_qs);
}

void TestUnits::arithmetic()
{
    checkLine();
}

void TestUnits::temperatures_data()
{
    addLineColumns();
    row("Celsius to Fahrenheit", u"20 °C in °F"_qs, u"68 °F"_qs);
    row("boiling water", u"100 °C in °F"_qs, u"212 °F"_qs);
    row("where the scales meet", u"-40 °F in °C"_qs, u"-40 °C"_qs);
    row("absolute zero", u"0 K in °C"_qs, u"-273.15 °C"_qs);
    row("freezing in kelvin", u"32 °F in K"_qs, u"273.15 K"_qs);
    row("by name", u"20 degrees Celsius in Fahrenheit"_qs, u"68 °F"_qs);
    row("the signs of one character", u"20 ℃ in ℉"_qs, u"68 °F"_qs);
    row("a difference", u"30 °C - 20 °C"_qs, u"10 °C"_qs);
    row("a difference converted", u"30 °C - 20 °C in °F"_qs, u"18 °F"_qs);
    row("a difference in kelvin", u"(30 °C - 20 °C) in K"_qs, u"10 K"_qs);
    row("a difference added", u"20 °C + (5 °C - 0 °C)"_qs, u"25 °C"_qs);
    row("a step in kelvin added", u"20 °C + 5 K"_qs, u"25 °C"_qs);
    row("a step in Fahrenheit added", u"20 °C + 9 °F"_qs, u"25 °C"_qs);
    row("a difference of two scales", u"68 °F - 20 °C"_qs, u"0 °F"_qs);
    row("a plain number added", u"20 °C + 5"_qs, u"25 °C"_qs);
    row("a mean", u"avg(20 °C; 30 °C)"_qs, u"25 °C"_qs);
    row("a difference and a temperature", u"10 °C - 20 °C + 30 °C"_qs, u"20 °C"_qs);
}

void TestUnits::temperatures()
{
    checkLine();
}

// Words people write after numbers that are no units, and lines that keep their old answers.
void TestUnits::wordsStayWords_data()
{
    addLineColumns();
    row("in after a number", u"5 in March"_qs, u"5"_qs);
    row("in as a label", u"in: 5"_qs, u"5"_qs);
    row("eggs", u"3 eggs"_qs, u"3"_qs);
    row("a word before", u"Coffee 2"_qs, u"2"_qs);
    row("a and each", u"2 a day, 4 each"_qs, QString());
    row("e", u"5 e"_qs, u"5"_qs);
    row("am and pm", u"3 pm + 1"_qs, u"4"_qs);
    row("an ordinal", u"1st"_qs, u"1"_qs);
    row("a unit glued to digits", u"5 kg2"_qs, QString());
    row("a word after a unit", u"5 kg flour"_qs, u"5 kg"_qs);
    row("the same dimension apart", u"5 kg t"_qs, u"5 kg"_qs);
    row("a conversion that does not end the line", u"5 km in mi + 1"_qs, u"6 km"_qs);
    row("an arrow without a unit", u"5->3"_qs, u"2"_qs);
    row("min as a function", u"min(3; 4)"_qs, u"3"_qs);
    row("unit words alone", u"km"_qs, QString());
    row("a unit after a closing parenthesis is a word", u"(2 + 3) kg"_qs, u"5"_qs);
}

void TestUnits::wordsStayWords()
{
    checkLine();
}

void TestUnits::scaleWordsAndBases_data()
{
    addLineColumns();
    row("k", u"50k"_qs, u"50000"_qs);
    row("M", u"1.5M"_qs, u"1500000"_qs);
    row("k and M apart are letters", u"5 k"_qs, u"5"_qs);
    row("thousand", u"2 thousand"_qs, u"2000"_qs);
    row("million", u"1.5 million"_qs, u"1500000"_qs);
    row("billion in English", u"2 billion"_qs, u"2000000000"_qs);
    row("scale then unit", u"1.5 million km"_qs, u"1500000 km"_qs);
    row("scaled in a sum", u"50k + 1"_qs, u"50001"_qs);
    row("hex", u"255 in hex"_qs, u"0xFF"_qs);
    row("binary", u"10 to binary"_qs, u"0b1010"_qs);
    row("octal", u"64 as oct"_qs, u"0o100"_qs);
    row("negative hex", u"-255 in hex"_qs, u"-0xFF"_qs);
    row("back to decimal", u"0xFF in dec"_qs, u"255"_qs);
    row("a power of two", u"2^126 in hex"_qs, u"0x40000000000000000000000000000000"_qs);
    row("the largest that fits", u"1e38 in hex"_qs, u"0x4B3B4CA85A86C47A098A224000000000"_qs);
    row("beyond 128 bits", u"1e39 in hex"_qs, QString());
    row("a sum in hex", u"0xF0 + 0x0F -> hex"_qs, u"0xFF"_qs);
}

void TestUnits::scaleWordsAndBases()
{
    checkLine();
}

void TestUnits::otherLanguages_data()
{
    addLineColumns();
    row("German names", u"5 Kilometer in Meilen"_qs,
        u"3.1068559611866698480871709218165911079 mi"_qs, {}, "de_DE");
    row("German hours", u"3 Std in min"_qs, u"180 min"_qs, {}, "de_DE");
    row("German plural", u"1,5 Stunden in Minuten"_qs, u"90 min"_qs, {}, "de_DE");
    row("German scale", u"3 Mio."_qs, u"3000000"_qs, {}, "de_DE");
    row("German milliard", u"2 Milliarden"_qs, u"2000000000"_qs, {}, "de_DE");
    row("German billion", u"1 Billion"_qs, u"1000000000000"_qs, {}, "de_DE");
    row("German thousand", u"5 Tsd."_qs, u"5000"_qs, {}, "de_DE");
    row("German prefix name", u"5 Zentimeter in mm"_qs, u"50 mm"_qs, {}, "de_DE");
    row("German per", u"100 km pro Stunde in m/s"_qs,
        u"27.777777777777777777777777777777777778 m/s"_qs, {}, "de_DE");
    row("French conversion word", u"2 heures en minutes"_qs, u"120 min"_qs, {}, "fr_FR");
    row("French names", u"1,5 kilomètre + 500 mètres"_qs, u"2 km"_qs, {}, "fr_FR");
    row("French milliards", u"2 milliards"_qs, u"2000000000"_qs, {}, "fr_FR");
    row("French thousand", u"3 mille"_qs, u"3000"_qs, {}, "fr_FR");
    row("French nautical miles", u"1 mille marin en m"_qs, u"1852 m"_qs, {}, "fr_FR");
}

void TestUnits::otherLanguages()
{
    checkLine();
}

// Why a line with units that do not fit has no result, as the user reads it.
void TestUnits::reasons_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");

    const auto add = [](const char* line, const char* reason) {
        QTest::newRow(line) << QString::fromUtf8(line) << QString::fromUtf8(reason);
    };
    add("5 kg + 3 m", "a mass and a length do not add");
    add("5 km - 2 h", "a length and a duration do not add");
    add("5 kg in m", "a mass does not convert to a length");
    add("60 km/h in s", "a speed does not convert to a duration");
    add("5 kg m in J", "a quantity in kg·m does not convert to an energy");
    add("24 in to ft", "a number without a unit does not convert to ft");
    add("(30 °C - 20 °C) - 5 °F", "a temperature difference and a temperature do not add");
    add("sqrt(2 m)", "the root of m is no unit");
    add("(2 m)^0.5", "a quantity is raised only to whole powers");
    add("(2 m)^10", "the unit has too many parts");
    add("2^(3 m)", "^ takes a number without a unit");
    add("ln(5 kg)", "ln takes a number without a unit");
    add("(5 m)!", "! takes a number without a unit");
    add("5 km in hex", "hex takes a number without a unit");
    add("2.5 in hex", "hex needs a whole number");
    add("1e39 in hex", "beyond the range of numbers");
    add("sin(5 m)", "outside the domain of sin");
    add("max(1 m; 1 kg)", "a length and a mass do not add");
    add("5 kg 3 m", "two numbers with no operator between them");
}

void TestUnits::reasons()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    const Value value = TextCalculator(QLocale(u"en_US"_qs)).calculateResultInText(line);
    QVERIFY(!value);
    QCOMPARE(NoResultText::message(value.noResult()), reason);
}

// The running total adds lines of one dimension in the first line's unit, plain numbers in it
// too; a line of another dimension leaves the total without a value.
void TestUnits::totalInTheFirstLinesUnit()
{
    const TextCalculator calculator(QLocale(u"en_US"_qs));
    VariableStack stack;
    Value total = Value::number(Decimal::zero());
    for (const QString& line : {u"5 km"_qs, u"300 m"_qs, u"2"_qs, u"1 mi"_qs}) {
        total = ArithmeticEvaluator::accumulate(total, calculator.calculateResultInText(line));
    }
    QCOMPARE(ResultText::rawForm(total), u"8.909344 km"_qs);
    total = ArithmeticEvaluator::accumulate(total, calculator.calculateResultInText(u"2 kg"_qs));
    QVERIFY(!total);
    QCOMPARE(NoResultText::message(total.noResult()), u"a length and a mass do not add"_qs);
}

// Units made in several threads at once are one unit each, read the same everywhere: the
// engine's threads and the window's share them.
void TestUnits::unitsAreTheSameInEveryThread()
{
    constexpr int kThreads = 8;
    constexpr int kUnits = 300;
    std::vector<std::vector<UnitId>> made(kThreads);
    std::atomic<bool> start{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!start.load())
                std::this_thread::yield();
            for (int i = 0; i < kUnits; ++i) {
                // m^a s^b kg^c: distinct compounds, each made by every thread.
                const UnitTerm terms[] = {
                    {std::int16_t(0), -1, std::int8_t(i % 9 + 1)},
                    {std::int16_t(14), -1, std::int8_t(-(i / 9 % 9 + 1))},
                    {std::int16_t(8), std::int8_t(5), std::int8_t(i / 81 + 1)},
                };
                const UnitId id = Units::compound(terms);
                made[std::size_t(t)].push_back(id);
                // Read at once: the definition is complete when its number is handed out.
                if (Units::definition(id).terms().size() != 3)
                    made[std::size_t(t)].back() = 0;
            }
        });
    }
    start = true;
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 1; t < kThreads; ++t)
        QCOMPARE(made[std::size_t(t)], made[0]);
    QVERIFY(std::find(made[0].begin(), made[0].end(), UnitId(0)) == made[0].end());
    QCOMPARE(Units::definition(made[0][10]).symbol, u"m²·kg/s²"_qs);
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
