"""Runs every benchmark in this folder, one at a time, and prints its figures beside their bounds.

A benchmark is a program, *_bench.cpp or *_bench.py, that prints a line "<name> TAB <figure> TAB <upper bound> TAB
<unit>" for each figure. A benchmark that fails counts as a missed bound, and the others still run.
"""

import os
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
NAME_WIDTH = 70


def command(source: Path) -> list:
    if source.suffix == ".py":
        return [sys.executable, source]
    return [Path(os.environ["BUILD_DIR"]) / "tests" / source.stem]


def row(name: str, figure: str, bound: str, unit: str, verdict: str) -> str:
    return f"{name:<{NAME_WIDTH}}{figure:>9}{bound:>9}  {unit:<18}{verdict}"


def main() -> int:
    print(row("", "figure", "bound", "unit", ""), flush=True)
    missed = 0
    for source in sorted(HERE.glob("*_bench.*")):
        try:
            run = subprocess.run(command(source), stdout=subprocess.PIPE, text=True)
        except OSError as error:  # A program that was not built.
            run = subprocess.CompletedProcess(error.filename, 127, "")
        for line in run.stdout.splitlines():
            name, figure, bound, unit = line.split("\t")
            holds = float(figure) <= float(bound)
            missed += not holds
            verdict = "ok" if holds else "MISSED"
            print(row(name, f"{float(figure):.2f}", f"{float(bound):.2f}", unit, verdict), flush=True)
        if run.returncode:
            missed += 1
            print(row(f"{source.name} failed with status {run.returncode}", "", "", "", "MISSED"), flush=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
