#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the engine, editor and storage benchmarks, kalocalc and bc on the generated documents and
prints one table."""
import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

build, documents = Path(sys.argv[1]), Path(sys.argv[2])
environment = dict(os.environ, KALO_BENCH_DOCUMENTS=str(documents), LC_ALL="C.UTF-8")


def engine_figures():
    out = subprocess.run(
        [build / "bench" / "bench_engine", "--benchmark_format=json", "--benchmark_min_time=0.5"],
        env=environment, check=True, capture_output=True, text=True).stdout
    figures = {}
    for entry in json.loads(out)["benchmarks"]:
        figures[entry["name"]] = entry
    return figures


def measured(command, stdin_path=None, stdout=subprocess.DEVNULL):
    """Runs the command under GNU time, which reports the peak resident memory of the command
    itself: a child forked from this harness would count the harness's pages as its own.
    Returns the wall seconds, the peak in MB and what the command printed (with stdout=PIPE)."""
    with tempfile.NamedTemporaryFile("r") as report:
        stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
        try:
            start = time.perf_counter()
            process = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *command],
                                     stdin=stdin, stdout=stdout, env=environment, text=True)
            elapsed = time.perf_counter() - start
        finally:
            if stdin_path:
                stdin.close()
        if process.returncode != 0:
            raise SystemExit(f"{command[0]} failed with status {process.returncode}")
        peak_kib = int(report.read().split()[-1])
    return elapsed, peak_kib / 1024, process.stdout


def whole_process(command, stdin_path, repeats=5):
    """Best wall time of several runs, and the largest peak resident memory of them."""
    best, peak = float("inf"), 0.0
    for _ in range(repeats):
        elapsed, peak_mb, _ = measured(command, stdin_path)
        best, peak = min(best, elapsed), max(peak, peak_mb)
    return best, peak


figures = engine_figures()
rows = []
for lines in (1000, 10000, 100000, 1000000):
    full = figures[f"BM_FullRun/{lines}/manual_time"]
    rows.append((f"engine full run, {lines} lines", f"{full['real_time']:.2f} ms"))
    rows.append((f"  per line", f"{full['real_time'] * 1000 / lines:.2f} us"))
    # Each iteration waits for the whole run, so a million lines would take minutes.
    first = figures.get(f"BM_FirstRow/{lines}/manual_time")
    if first:
        rows.append((f"  calculate: to first row", f"{first['real_time']:.0f} us"))
for lines in (10000, 100000, 1000000):
    rows.append((f"engine keystroke, {lines} lines", ""))
    for place, name in ((0, "start"), (1, "middle"), (2, "end")):
        to_row = figures[f"BM_KeystrokeToRow/{lines}/{place}/manual_time"]
        to_screen = figures[f"BM_KeystrokeToScreenful/{lines}/{place}/manual_time"]
        rows.append((f"  at the {name}: to its row / to a screenful below",
                     f"{to_row['real_time']:.0f} us / {to_screen['real_time']:.0f} us"))
distinct = figures["BM_VariablesRun/640000/1/manual_time"]["real_time"]
one = figures["BM_VariablesRun/640000/0/manual_time"]["real_time"]
rows.append(("engine full run, 640000 lines assigning as many variables",
             f"{distinct:.0f} ms (one variable {one:.0f} ms, x{distinct / one:.2f})"))
line_calculator = figures["BM_LineCalculator/10000"]
rows.append(("line calculator alone, one thread, 10000 lines", f"{line_calculator['real_time']:.2f} ms"))
# The dates library, one call each, in the order bench_dates defines them.
rows.append(("dates, one call each", ""))
for name, entry in figures.items():
    if name.split("/")[0] in ("readDate", "readTime", "readZone", "addMonth", "placeInZone",
                              "showDate", "showSpan"):
        rows.append((f"  {name}", f"{entry['real_time']:.0f} ns"))

# Money, one call each, in the order bench_money defines them.
rows.append(("money, one call each", ""))
for name, entry in figures.items():
    if name.split("/")[0] in ("lookUpCurrency", "convertMoney", "showMoney"):
        rows.append((f"  {name}", f"{entry['real_time']:.0f} ns"))

kalocalc = str(build / "tools" / "kalocalc" / "kalocalc")
for lines in (10000, 100000):
    seconds, peak = whole_process([kalocalc, "--locale", "en_US"], documents / f"mixed-{lines}.txt")
    rows.append((f"kalocalc whole process, {lines} mixed lines", f"{seconds:.3f} s"))
    rows.append((f"  peak memory", f"{peak:.1f} MB"))


strtod_sum = str(build / "bench" / "strtod_sum")


def beside_bc(name, path, repeats):
    """kalocalc --raw, bc -l and a C loop that only reads the numbers with strtod and adds
    them up, on one file, whole process, taking turns so that all meet the machine in the same
    state."""
    contenders = {"kalocalc": [kalocalc, "--locale", "en_US", "--raw"], "bc": ["bc", "-l"],
                  "loop": [strtod_sum]}
    best = {key: float("inf") for key in contenders}
    peak = {key: 0.0 for key in contenders}
    for _ in range(repeats):
        for key, command in contenders.items():
            seconds, peak_mb = whole_process(command, path, 1)
            best[key], peak[key] = min(best[key], seconds), max(peak[key], peak_mb)
    rows.append((f"kalocalc --raw, {name}",
                 f"{best['kalocalc'] * 1000:.2f} ms, {peak['kalocalc']:.1f} MB"))
    rows.append(("  bc -l, same file", f"{best['bc'] * 1000:.2f} ms, {peak['bc']:.1f} MB"))
    rows.append(("  bc time / kalocalc time", f"{best['bc'] / best['kalocalc']:.2f}"))
    rows.append(("  C loop reading the numbers with strtod", f"{best['loop'] * 1000:.2f} ms, "
                 f"kalocalc x{best['kalocalc'] / best['loop']:.2f}"))


# Short files show the start-up, so they get more tries against the noise of a shared machine.
for lines, repeats in ((1000, 100), (10000, 20), (100000, 3), (1000000, 1)):
    beside_bc(f"{lines} plain lines (bc: scale=38)", documents / f"plain-{lines}.txt", repeats)
for size in (2_000_000, 20_000_000):
    beside_bc(f"one line of {size // 1_000_000} MB, 1+1+1...", documents / f"long-{size}.txt", 1)


# Many variables: each line assigns another one, beside as many lines assigning one variable.
for count in (160_000, 320_000, 640_000):
    kalocalc_command = [kalocalc, "--locale", "en_US"]
    distinct, one = float("inf"), float("inf")
    for _ in range(3):
        distinct = min(distinct, whole_process(kalocalc_command,
                                               documents / f"variables-distinct-{count}.txt", 1)[0])
        one = min(one, whole_process(kalocalc_command, documents / f"variables-one-{count}.txt", 1)[0])
    rows.append((f"kalocalc, {count} lines assigning as many variables",
                 f"{distinct:.3f} s (one variable {one:.3f} s, x{distinct / one:.2f})"))


# Units: lines with units beside the same calculations in plain numbers, the units' factors
# written out, taking turns.
for count, repeats in ((10000, 10), (100000, 3), (1000000, 1)):
    kalocalc_command = [kalocalc, "--locale", "en_US", "--raw"]
    with_units, without = float("inf"), float("inf")
    for _ in range(repeats):
        with_units = min(with_units, whole_process(kalocalc_command,
                                                   documents / f"units-{count}.txt", 1)[0])
        without = min(without, whole_process(kalocalc_command,
                                             documents / f"unitless-{count}.txt", 1)[0])
    rows.append((f"kalocalc --raw, {count} lines with units",
                 f"{with_units * 1000:.2f} ms (in plain numbers {without * 1000:.2f} ms, "
                 f"x{with_units / without:.2f})"))


def editor_run(kind, *document):
    """The editor harness's figures for one document (a number of lines, or "line" or "paste"
    and a size), and the process's peak memory in MB."""
    _, peak_mb, out = measured([build / "bench" / "bench_editor", kind, *map(str, document)],
                               stdout=subprocess.PIPE)
    figures = json.loads(out)
    figures["peak_mb"] = peak_mb
    return figures


# Where the editor harness types, as it names the places, and as the table says them.
PLACES = (("end", "at the end"), ("middle", "in the middle"), ("start", "at the start"))

# Each figure as a ratio to QPlainTextEdit holding the same text in the same run; the bare
# QTextEdit with the calculator's formats, whose layout grows with the document, up to 100,000
# lines (a million would take minutes).
for lines in (1000, 10000, 100000, 1000000):
    calculator = editor_run("calculator", lines)
    plain = editor_run("plain", lines)
    bare = editor_run("bare", lines) if lines <= 100000 else None
    # In a process of its own, so that the calculator's peak memory is its own.
    opening = editor_run("opening", lines)

    def compared(name, key, unit="ms"):
        ratio = calculator[key] / plain[key] if plain[key] else float("nan")
        value = f"{calculator[key]:.2f} {unit} (QPlainTextEdit {plain[key]:.2f}, x{ratio:.2f}"
        if bare and bare[key]:  # the bare run times no keystroke right after its load
            value += f"; bare QTextEdit {bare[key]:.2f}"
        rows.append((name, value + ")"))

    rows.append((f"editor, {lines} lines", ""))
    compared("  load: text set to first paint", "load_ms")
    compared("  a keystroke right after, through its paint", "typing_ms")
    for place, where in PLACES:
        compared(f"  keystroke {where}, through paint", f"keystroke_{place}_ms")
    rows.append(("  opened as the application opens a stored document (in slices): first paint",
                 f"{opening['opening_paint_ms']:.2f} ms"))
    rows.append(("    a keystroke right after, through its paint",
                 f"{opening['opening_typing_ms']:.2f} ms"))
    rows.append(("    the whole text in", f"{opening['opening_loaded_ms']:.2f} ms"))
    for place, where in PLACES:
        rows.append((f"  keystroke {where} to visible results",
                     f"{calculator[f'results_{place}_ms']:.2f} ms"))
    compared("  peak memory", "peak_mb", "MB")

# One long line, a minified JSON dump, beside QPlainTextEdit with the same line.
for size in (100_000, 500_000, 2_000_000):
    calculator = editor_run("calculator", "line", size)
    plain = editor_run("plain", "line", size)
    rows.append((f"editor, one line of {size // 1000} KB", ""))
    for key, name in (("load_ms", "text set to first paint"),
                      ("keystroke_end_ms", "keystroke at its end, through paint"),
                      ("keystroke_middle_ms", "keystroke in its middle, through paint")):
        rows.append((f"  {name}", f"{calculator[key]:.1f} ms (QPlainTextEdit {plain[key]:.1f}, "
                                  f"x{calculator[key] / plain[key]:.2f})"))
calculator = editor_run("calculator", "paste", 10_000_000)
plain = editor_run("plain", "paste", 10_000_000)
rows.append(("editor, 10 MB of log lines pasted, through paint",
             f"{calculator['paste_ms']:.0f} ms (QPlainTextEdit {plain['paste_ms']:.0f}, "
             f"x{calculator['paste_ms'] / plain['paste_ms']:.2f})"))

out = subprocess.run(
    [build / "bench" / "bench_storage", "--benchmark_format=json", "--benchmark_min_time=0.5"],
    env=environment, check=True, capture_output=True, text=True).stdout
storage = {entry["name"]: entry for entry in json.loads(out)["benchmarks"]}
for lines in (10000, 100000):
    rows.append((f"storage, {lines} lines: save", f"{storage[f'BM_Save/{lines}']['real_time']:.2f} ms"))
    rows.append((f"  load", f"{storage[f'BM_Load/{lines}']['real_time']:.2f} ms"))
    rows.append((f"  autosave poll, nothing changed",
                 f"{storage[f'BM_PollUnchanged/{lines}']['real_time']:.1f} us"))
rows.append(("earlier versions, 100000 lines: one taken",
             f"{storage['BM_Snapshot/100000']['real_time']:.2f} ms"))
rows.append(("  the window opened on 500", f"{storage['BM_VersionsWindow/500']['real_time']:.2f} ms"))
rows.append(("emergency copy of 100000 lines, as Kalo ends while saves fail",
             f"{storage['BM_EmergencyCopy/100000']['real_time']:.2f} ms"))
rows.append(("start: every stored file checked private, 500 versions",
             f"{storage['BM_TightenAtStart/500']['real_time']:.2f} ms"))
# Each in a process of its own, so that its peak memory is its own.
for index, name in enumerate(("300,000 attributes", "10,000,000 nested elements", "100 MB")):
    out = subprocess.run(
        [build / "bench" / "bench_storage", "--benchmark_format=json",
         f"--benchmark_filter=BM_LoadHostile/{index}$"],
        env=environment, check=True, capture_output=True, text=True).stdout
    hostile = json.loads(out)["benchmarks"][0]
    rows.append((f"storage, hostile current, {name}: refused",
                 f"{hostile['real_time']:.1f} ms, peak {hostile['peak_mb']:.0f} MB"))

width = max(len(name) for name, _ in rows)
print(f"{'figure'.ljust(width)}  value")
print(f"{'-' * width}  ---------")
for name, value in rows:
    print(f"{name.ljust(width)}  {value}")
