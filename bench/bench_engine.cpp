// SPDX-License-Identifier: GPL-3.0-or-later
// Engine figures on the generated documents (bench/generate_documents.py): a full run from
// calculate() to the last row on the main thread, the wait for the first row, and the line
// calculator alone on one thread. The documents' folder comes from KALO_BENCH_DOCUMENTS.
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

// Times one run from calculate() to its first and its last row on the main thread.
class Timing
{
public:
    Timing(KaloEngine& engine, std::int32_t lastRow) : m_lastRow(lastRow)
    {
        QObject::connect(&engine, &KaloEngine::resultsCalculated, &loop,
                         [this](const QList<KaloEngineOperationLineResult>& batch) {
                             for (const KaloEngineOperationLineResult& result : batch)
                                 _rowArrived(result.row);
                         });
    }

    QElapsedTimer clock;
    QEventLoop loop;
    qint64 firstRowNs = 0;
    qint64 lastRowNs = 0;

private:
    void _rowArrived(std::int32_t row)
    {
        if (row == 0)
            firstRowNs = clock.nsecsElapsed();
        if (row == m_lastRow) {
            lastRowNs = clock.nsecsElapsed();
            loop.quit();
        }
    }

    std::int32_t m_lastRow;
};

// Each iteration is one fresh run of the whole document, as after a keystroke.
void runEngine(benchmark::State& state, bool untilFirstRow)
{
    const int lines = int(state.range(0));
    const QString text = BenchDocuments::mixed(lines);
    KaloEngine engine;
    engine.setLocale(QLocale(QStringLiteral("en_US")));
    Timing timing(engine, lines - 1);
    int variant = 0;
    for (auto _ : state) {
        // A different text each time, so the engine does not skip the run.
        const QString edited = text + (variant++ % 2 ? QStringLiteral(" ") : QString());
        timing.clock.start();
        engine.calculate(edited);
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
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRow)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineCalculator)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
