// SPDX-License-Identifier: GPL-3.0-or-later
// What the grammar will pay for dates, one call each: a reader asked where an operand stands
// (most often at a plain number, which it must turn down at once), a place looked up, a date
// moved on the calendar, and a result written. Part of bench_engine.
#include "CalendarArithmetic.h"
#include "DateReader.h"
#include "DateText.h"
#include "DurationText.h"
#include "EvaluationClock.h"
#include "TimeReader.h"
#include "ZoneNames.h"

#include <benchmark/benchmark.h>

namespace
{

const QLocale& locale()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

void readDate(benchmark::State& state, const char16_t* text)
{
    const QString line = QString::fromUtf16(text);
    const DateReader& reader = DateReader::forLocale(locale());
    EvaluationClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.readDateAt(line, 0, clock));
}

void readTime(benchmark::State& state, const char16_t* text)
{
    const QString line = QString::fromUtf16(text);
    const TimeReader& reader = TimeReader::forLocale(locale());
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.readTimeAt(line, 0));
}

void readZone(benchmark::State& state, const char16_t* text)
{
    const QString line = QString::fromUtf16(text);
    const ZoneNames& names = ZoneNames::forLocale(locale());
    for (auto _ : state)
        benchmark::DoNotOptimize(names.readZoneAt(line, 0));
}

void addMonth(benchmark::State& state)
{
    QDate date(2027, 1, 31);
    for (auto _ : state) {
        benchmark::DoNotOptimize(date);
        benchmark::DoNotOptimize(CalendarArithmetic::addToDate(date, Duration::ofMonths(1)));
    }
}

void placeInZone(benchmark::State& state)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone tokyo("Asia/Tokyo");
    for (auto _ : state) {
        const CalendarResult<QDateTime> placed =
            CalendarArithmetic::placeTime(QDate(2027, 1, 25), QTime(15, 0), berlin);
        benchmark::DoNotOptimize(placed.value->toTimeZone(tokyo));
    }
}

void showDate(benchmark::State& state)
{
    const DateText& text = DateText::forLocale(locale());
    for (auto _ : state)
        benchmark::DoNotOptimize(text.dateForm(QDate(2027, 1, 25)));
}

void showSpan(benchmark::State& state)
{
    const DurationText& text = DurationText::forLocale(locale());
    const Duration span =
        Duration::ofMilliseconds(8 * Duration::kMsPerHour + 15 * Duration::kMsPerMinute);
    for (auto _ : state)
        benchmark::DoNotOptimize(text.form(span));
}

} // namespace

BENCHMARK_CAPTURE(readDate, plain_number, u"1200 + 5")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readDate, word, u"Coffee 2")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readDate, iso, u"2027-03-01")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readDate, numeric, u"3/1/2027")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readDate, written, u"March 1, 2027")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readDate, today, u"today")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readTime, plain_number, u"1200 + 5")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readTime, clock, u"9:30")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readTime, pm, u"3:15 pm")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readZone, city, u"New York")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readZone, letters, u"CET")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(readZone, no_place, u"Boston")->Unit(benchmark::kNanosecond);
BENCHMARK(addMonth)->Unit(benchmark::kNanosecond);
BENCHMARK(placeInZone)->Unit(benchmark::kNanosecond);
BENCHMARK(showDate)->Unit(benchmark::kNanosecond);
BENCHMARK(showSpan)->Unit(benchmark::kNanosecond);
