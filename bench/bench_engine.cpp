// SPDX-License-Identifier: GPL-3.0-or-later
// Engine figures on the generated documents (bench/generate_documents.py): a full run from
// calculate() to the last row on the main thread, the wait for the first row, a keystroke's
// run to the edited row's result and to a screenful below it, the line calculator alone on one
// thread, and a full run of many variables beside one. The documents' folder comes from
// KALO_BENCH_DOCUMENTS.
#include "KaloEngine.h"
#include "LineSplit.h"
#include "TextCalculator.h"
#include "WhiteSpace.h"

#include "BenchDocuments.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

namespace
{

// Times one run from calculate() to the arrival of one row and of a later one on the main
// thread.
class Timing
{
public:
    explicit Timing(KaloEngine& engine)
    {
        QObject::connect(&engine, &KaloEngine::resultsCalculated, &loop,
                         [this](const QList<KaloEngineOperationLineResult>& batch) {
                             for (const KaloEngineOperationLineResult& result : batch)
                                 _rowArrived(result.row);
                         });
    }

    void start(std::int32_t firstRow, std::int32_t lastRow)
    {
        m_firstRow = firstRow;
        m_lastRow = lastRow;
        clock.start();
    }

    QElapsedTimer clock;
    QEventLoop loop;
    qint64 firstRowNs = 0;
    qint64 lastRowNs = 0;

private:
    void _rowArrived(std::int32_t row)
    {
        if (row == m_firstRow)
            firstRowNs = clock.nsecsElapsed();
        if (row == m_lastRow) {
            lastRowNs = clock.nsecsElapsed();
            loop.quit();
        }
    }

    std::int32_t m_firstRow = 0;
    std::int32_t m_lastRow = 0;
};

// Each iteration is one run of the whole document, as after a change of locale.
void runEngine(benchmark::State& state, bool untilFirstRow)
{
    const int lines = int(state.range(0));
    const QString text = BenchDocuments::mixed(lines);
    KaloEngine engine;
    engine.setLocale(QLocale(QStringLiteral("en_US")));
    Timing timing(engine);
    for (auto _ : state) {
        engine.forgetResultsFrom(0);
        timing.start(0, lines - 1);
        engine.calculate(text);
        timing.loop.exec();
        state.SetIterationTime(double(untilFirstRow ? timing.firstRowNs : timing.lastRowNs) / 1e9);
    }
}

void BM_FullRun(benchmark::State& state)
{
    runEngine(state, false);
}
void BM_FirstRow(benchmark::State& state)
{
    runEngine(state, true);
}

// The window's full run of a document whose every line assigns another variable (argument 1),
// beside as many lines assigning one (0).
void BM_VariablesRun(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const bool distinct = state.range(1) != 0;
    QString text;
    for (int i = 0; i < lines; ++i)
        text += (distinct ? QStringLiteral("x%1 = %1\n") : QStringLiteral("x = %1\n")).arg(i);
    KaloEngine engine;
    engine.setLocale(QLocale(QStringLiteral("en_US")));
    Timing timing(engine);
    for (auto _ : state) {
        engine.forgetResultsFrom(0);
        timing.start(0, lines - 1);
        engine.calculate(text);
        timing.loop.exec();
        state.SetIterationTime(double(timing.lastRowNs) / 1e9);
    }
}

// Rows a window shows below the edited one.
constexpr std::int32_t kScreenful = 60;

// A digit typed into a line at a place in the document (0 top, 1 middle, 2 end), and taken
// back, in turn: each iteration times the run from calculate() to the edited row and to the
// screenful below it, or to the last row where fewer follow.
void runKeystroke(benchmark::State& state, bool untilScreenful)
{
    const int lines = int(state.range(0));
    const QString text = BenchDocuments::mixed(lines);
    const auto row = std::int32_t(state.range(1) == 0   ? 0
                                  : state.range(1) == 1 ? lines / 2
                                                        : lines - 1);
    qsizetype position = 0;
    for (std::int32_t skipped = 0; skipped < row; ++skipped)
        LineSplit::nextLine(text, position);
    const QString typed = QString(text).insert(position, u'7');

    KaloEngine engine;
    engine.setLocale(QLocale(QStringLiteral("en_US")));
    Timing timing(engine);
    timing.start(0, lines - 1);
    engine.calculate(text);
    timing.loop.exec();
    bool withDigit = false;
    for (auto _ : state) {
        withDigit = !withDigit;
        timing.start(row, std::min(row + kScreenful, lines - 1));
        engine.calculate(withDigit ? typed : text);
        timing.loop.exec();
        state.SetIterationTime(double(untilScreenful ? timing.lastRowNs : timing.firstRowNs) / 1e9);
    }
}

void BM_KeystrokeToRow(benchmark::State& state)
{
    runKeystroke(state, false);
}
void BM_KeystrokeToScreenful(benchmark::State& state)
{
    runKeystroke(state, true);
}

void BM_LineCalculator(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const QString text = BenchDocuments::mixed(lines);
    const QList<QStringView> rows = LineSplit::componentsSeparatedByLineSeparators(text);
    const TextCalculator calculator(QLocale(QStringLiteral("en_US")));
    for (auto _ : state) {
        VariableStack stack;
        for (QStringView row : rows)
            benchmark::DoNotOptimize(
                calculator.calculateResultInText(WhiteSpace::trimmed(row), stack));
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

} // namespace

BENCHMARK(BM_FullRun)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRow)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeToRow)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeToScreenful)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineCalculator)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VariablesRun)
    ->ArgsProduct({{160000, 640000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
