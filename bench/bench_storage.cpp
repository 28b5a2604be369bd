// SPDX-License-Identifier: GPL-3.0-or-later
// Storage figures on the generated documents (bench/generate_documents.py): saving the current
// document as the autosave does (the text into the tree, then the atomic write), loading it
// with its text, one autosave poll that finds nothing changed, one earlier version taken, the
// earlier versions' window opened on many of them, the emergency copy written as Kalo ends while
// saves fail, and the start's check that every stored file is private. Files go to a temporary
// data home; the documents' folder comes from KALO_BENCH_DOCUMENTS.
#include "CalculatorView.h"
#include "EditorFonts.h"
#include "EmergencyCopies.h"
#include "KaloWidget.h"
#include "KaloWidgetDocumentEditor.h"
#include "MainSingleController.h"
#include "PrivateFiles.h"
#include "SingleCalculatorStorage.h"
#include "SnapshotStore.h"
#include "VersionsWindow.h"

#include "BenchDocuments.h"
#include <QApplication>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace
{

void BM_Save(benchmark::State& state)
{
    const QString text = BenchDocuments::mixed(int(state.range(0)));
    SingleCalculatorStorage storage;
    CalcDoc calcDoc;
    calcDoc.setMaxFractionDigits(2);
    calcDoc.setResultPaneEm(9);
    for (auto _ : state) {
        // A fresh copy, as the widget hands over after an edit.
        QString edited = text;
        edited.detach();
        calcDoc.setText(edited);
        if (!storage.saveDoc(calcDoc))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

void BM_Load(benchmark::State& state)
{
    const QString text = BenchDocuments::mixed(int(state.range(0)));
    SingleCalculatorStorage storage;
    {
        CalcDoc calcDoc;
        calcDoc.setText(text);
        storage.saveDoc(calcDoc);
    }
    for (auto _ : state) {
        std::unique_ptr<CalcDoc> loaded = storage.loadCalcDoc();
        if (!loaded || loaded->text()->size() != text.size())
            state.SkipWithError("load failed");
    }
}

void BM_PollUnchanged(benchmark::State& state)
{
    const QString text = BenchDocuments::mixed(int(state.range(0)));
    {
        CalcDoc calcDoc;
        calcDoc.setText(text);
        calcDoc.setMaxFractionDigits(2);
        calcDoc.setResultPaneEm(9);
        SingleCalculatorStorage().saveDoc(calcDoc);
    }
    MainSingleController controller;
    controller.start();
    KaloWidget widget;
    widget.view()->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
    // On screen at its size before the document arrives, as in the application: a view that
    // was never shown lays the text out in a sliver.
    widget.resize(460, 400);
    widget.show();
    QCoreApplication::processEvents();
    KaloWidgetDocumentEditor editor(widget);
    controller.setWidget(&editor);
    if (controller.widgetHasChanges())
        state.SkipWithError("the widget changed the text");
    for (auto _ : state)
        controller.timerDing();
    controller.stop();
}

// One earlier version of a changed document: the write and the thinning of a folder that
// holds the earlier ones.
void BM_Snapshot(benchmark::State& state)
{
    const QString text = BenchDocuments::mixed(int(state.range(0)));
    QTemporaryDir directory;
    QDateTime now = QDateTime::currentDateTimeUtc();
    SnapshotStore store(directory.path(), [&now] { return now; });
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString edited = text + QString::number(++edit);
        now = now.addSecs(60);
        state.ResumeTiming();
        if (!store.takeSnapshot(edited))
            state.SkipWithError("no snapshot taken");
    }
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

// The window opened on a folder of earlier versions of a 100-line document: every one read for
// its line count and first line, the list filled, the newest shown with its results.
void BM_VersionsWindow(benchmark::State& state)
{
    const QString text = BenchDocuments::mixed(1000).section(QLatin1Char('\n'), 0, 99);
    QTemporaryDir directory;
    QDateTime now = QDateTime::currentDateTimeUtc().addDays(-1);
    SnapshotStore store(directory.path(), [&now] { return now; });
    for (int i = 0; i < state.range(0); ++i) {
        now = now.addSecs(60);
        store.takeSnapshot(text + QString::number(i));
    }
    if (store.snapshots().size() != state.range(0))
        state.SkipWithError("the snapshots were not all kept");
    for (auto _ : state) {
        VersionsWindow window(store);
        window.showWindow();
        QCoreApplication::processEvents();
    }
}

// What ending Kalo while saves fail adds to the end: the text written as an emergency copy.
void BM_EmergencyCopy(benchmark::State& state)
{
    const QString text = BenchDocuments::mixed(int(state.range(0)));
    QTemporaryDir directory;
    const EmergencyCopies copies(QStringList{directory.path()});
    QLoggingCategory::setFilterRules(QStringLiteral("kalo.storage.warning=false"));
    for (auto _ : state) {
        const QString path = copies.write(text);
        if (path.isEmpty())
            state.SkipWithError("no copy written");
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

// The start's pass over the storage directory that takes other users' access away, over a
// folder of many earlier versions that are private already.
void BM_TightenAtStart(benchmark::State& state)
{
    QTemporaryDir directory;
    SnapshotStore store(directory.filePath(QStringLiteral("versions")));
    QDateTime now = QDateTime::currentDateTimeUtc().addDays(-1);
    store.setClock([&now] { return now; });
    for (int i = 0; i < state.range(0); ++i) {
        now = now.addSecs(60);
        store.takeSnapshot(QString::number(i));
    }
    for (auto _ : state) {
        if (PrivateFiles::tighten(directory.path()) != 0)
            state.SkipWithError("a file was not private");
    }
}

// Hostile stored files as the document's reader meets them: a text element with 300,000
// attributes, 10,000,000 elements nested after the text, and a "current" of 100 MB. Each is
// refused; the figures say how fast, and, run alone (as bench/report.py does), the process's
// peak memory says what refusing it cost.
void BM_LoadHostile(benchmark::State& state)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("current"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        state.SkipWithError("cannot write the file");
    switch (state.range(0)) {
    case 0:
        file.write("<content><text");
        for (int i = 0; i < 300'000; ++i)
            file.write(" a" + QByteArray::number(i) + "=\"\"");
        file.write(">1+1</text></content>");
        break;
    case 1:
        file.write("<content><text>1+1</text>" + QByteArray("<a>").repeated(10'000'000) +
                   "</content>");
        break;
    default:
        // Holes in the middle: the reader must refuse it by its size alone.
        file.write("<content><text>");
        file.seek(100'000'000 - 17);
        file.write("</text></content>");
        break;
    }
    file.close();
    const QUrl url = QUrl::fromLocalFile(path);
    QLoggingCategory::setFilterRules(QStringLiteral("kalo.storage.warning=false"));
    for (auto _ : state) {
        CalcDoc document;
        if (document.loadFromURL(url))
            state.SkipWithError("a hostile file loaded");
    }
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_mb"] = double(usage.ru_maxrss) / 1024;
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

} // namespace

BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PollUnchanged)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snapshot)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VersionsWindow)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHostile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmergencyCopy)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TightenAtStart)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
