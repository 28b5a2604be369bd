#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the benchmark documents into a folder, always the same for the same arguments.

mixed-N.txt: N lines of what people type (fractions, all five operators, percentages,
parentheses, variables, functions, comments, labels, empty lines, the running total).
plain-N.txt: N lines of plain arithmetic that both kalocalc and bc read (bc gets "scale=38"
from the first line, which kalocalc reads as an assignment).
long-N.txt: one line of N bytes, "1+1+1...", as a pasted data dump.
variables-distinct-N.txt / variables-one-N.txt: N lines assigning N different variables, and N
lines assigning one variable, the same figures.
units-N.txt / unitless-N.txt: N lines with units (sums, conversions, speeds, temperatures, data),
and the same calculations in plain numbers, each unit's factor written out.

Names after the folder write only those documents: generate_documents.py DIR mixed-1000.
"""
import random
import sys
from pathlib import Path


def number(rng):
    return f"{rng.randint(0, 9999)}.{rng.randint(0, 99):02d}"


def mixed_line(rng, i):
    n = lambda: number(rng)
    choices = [
        lambda: f"{n()} + {n()} * {n()}",
        lambda: f"Groceries: {n()} + {n()} - {n()}",
        lambda: f"{n()} + {rng.randint(1, 30)}%",
        lambda: f"{n()} - {rng.randint(1, 30)}%",
        lambda: f"{n()} * {rng.randint(1, 30)}%",
        lambda: f"x{i % 50} = {n()} / {rng.randint(1, 99)}",
        lambda: f"x{rng.randint(0, 49)} * 2 + total",
        lambda: f"({n()} + {n()}) * ({n()} - {n()})",
        lambda: f"sqrt {n()}",
        lambda: f"sin {rng.randint(0, 360)}°",
        lambda: f"sum({n()}; {n()}; {n()})",
        lambda: f"pi * {rng.randint(1, 20)} ^ 2",
        lambda: f"{n()} ^ 3",
        lambda: f"'coffee with friends' {n()} * {rng.randint(1, 9)}",
        lambda: "total",
        lambda: "notes about this month",
    ]
    if i % 15 == 14:
        return ""
    return rng.choice(choices)()


def plain_line(rng):
    n = lambda: number(rng)
    op = lambda: rng.choice(["+", "-", "*", "/"])
    return f"({n()} {op()} {n()}) * {n()} {op()} {rng.randint(1, 99)}.{rng.randint(1, 9)} ^ {rng.randint(1, 4)} {op()} {n()}"


# Each a line with units and the same calculation written without them, the factors of the
# units written out: "{a} ft in cm" and "{a} * 30.48".
UNIT_LINES = [
    ("{a} km + {b} m", "{a} + {b} / 1000"),
    ("{a} ft in cm", "{a} * 30.48"),
    ("{a} km / {k} min", "{a} / {k} * 60"),
    ("{a} kg * 9.81 m/s²", "{a} * 9.81"),
    ("{a} °C in °F", "{a} * 9 / 5 + 32"),
    ("{a} GB / (10 MB/s)", "{a} * 1000 / (10)"),
    ("{a} kW * {k} h", "{a} * {k}"),
    ("{k} h {k} min in min", "{k} * 60 + {k}"),
    ("{a} mi - {b} km", "{a} - {b} / 1.609344"),
    ("{a} L + {k}%", "{a} + {k}%"),
]


def unit_lines(rng, count):
    with_units, without = [], []
    for _ in range(count):
        unit, plain = rng.choice(UNIT_LINES)
        values = {"a": number(rng), "b": number(rng), "k": rng.randint(1, 59)}
        with_units.append(unit.format(**values))
        without.append(plain.format(**values))
    return with_units, without


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    only = set(sys.argv[2:])

    def write(name, text):
        if not only or name in only:
            (folder / f"{name}.txt").write_text(text, encoding="utf-8")

    for count in (1000, 10000, 100000, 1000000):
        rng = random.Random(count)
        lines = [mixed_line(rng, i) for i in range(count)]
        write(f"mixed-{count}", "\n".join(lines) + "\n")
    for count in (1000, 10000, 100000, 1000000):
        # The same lines at every size: each document begins with the smaller ones.
        rng = random.Random(7)
        lines = ["scale=38"] + [plain_line(rng) for _ in range(count - 1)]
        write(f"plain-{count}", "\n".join(lines) + "\n")
    for size in (2_000_000, 20_000_000):
        write(f"long-{size}", "1" + "+1" * (size // 2 - 1) + "\n")
    for count in (160_000, 320_000, 640_000):
        write(f"variables-distinct-{count}", "".join(f"x{i} = {i}\n" for i in range(count)))
        write(f"variables-one-{count}", "".join(f"x = {i}\n" for i in range(count)))
    for count in (10000, 100000, 1000000):
        with_units, without = unit_lines(random.Random(count), count)
        write(f"units-{count}", "\n".join(with_units) + "\n")
        write(f"unitless-{count}", "\n".join(without) + "\n")


if __name__ == "__main__":
    main()
