#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes what an earlier kalocalc answers, for the differential test of units.

    make_golden.py KALOCALC

KALOCALC is kalocalc built from the commit before units of measure (b86b355). The script
writes, beside itself:
- corpus.txt: every line of the engine's test tables and of the honest answers, once each;
- golden.txt: that kalocalc's answer for each line on its own (--raw --why, en_US);
- documents.txt: for bench/run's documents, the SHA-256 of that kalocalc's whole output.
The test (tst_differential) asks today's kalocalc the same and compares.
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

here = Path(__file__).resolve().parent
top = here.parents[2]
SOURCES = [
    top / "tests/engine/tst_textcalculator.cpp",
    top / "tests/engine/tst_units.cpp",
    top / "tests/support/HonestAnswers.h",
    top / "tests/engine/tst_resultforms.cpp",
]
DOCUMENTS = ["mixed-1000", "mixed-10000", "plain-10000"]


def decoded(literal):
    """A C++ string literal's text: \\", \\\\, \\n, \\t, \\uXXXX and \\UXXXXXXXX."""
    out, i = [], 0
    while i < len(literal):
        c = literal[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        n = literal[i + 1]
        if n == "u":
            out.append(chr(int(literal[i + 2:i + 6], 16)))
            i += 6
        elif n == "U":
            out.append(chr(int(literal[i + 2:i + 10], 16)))
            i += 10
        else:
            out.append({"n": "\n", "t": "\t"}.get(n, n))
            i += 2
    return "".join(out)


def corpus_lines():
    # Every string literal of a table row: the lines and the answers both; an answer read as a
    # line is a line too.
    literal = re.compile(r'u?"((?:[^"\\]|\\.)*)"(?:_qs)?')
    seen, lines = set(), []
    for source in SOURCES:
        for match in literal.finditer(source.read_text(encoding="utf-8")):
            line = decoded(match.group(1))
            if line and "\n" not in line and "\t" not in line and line not in seen:
                seen.add(line)
                lines.append(line)
    return lines


def answers(kalocalc, paths):
    environment = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="en")
    run = subprocess.run([kalocalc, "--raw", "--why", "--locale", "en_US", *paths],
                         capture_output=True, check=True, env=environment)
    return run.stdout


def main():
    kalocalc = sys.argv[1]
    lines = corpus_lines()
    (here / "corpus.txt").write_text("".join(line + "\n" for line in lines), encoding="utf-8")
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for index, line in enumerate(lines):
            path = Path(folder) / f"{index:05}.txt"
            path.write_text(line + "\n", encoding="utf-8")
            paths.append(str(path))
        (here / "golden.txt").write_bytes(answers(kalocalc, paths))
        subprocess.run([sys.executable, str(top / "bench/generate_documents.py"), folder,
                        *DOCUMENTS], check=True)
        sums = [f"{name} {hashlib.sha256(answers(kalocalc, [str(Path(folder) / (name + '.txt'))])).hexdigest()}\n"
                for name in DOCUMENTS]
        (here / "documents.txt").write_text("".join(sums))


if __name__ == "__main__":
    main()
