"""Runs every benchmark in this folder, one at a time, and prints its figures beside their bounds.

A benchmark is a program, *_bench.cpp or *_bench.py, that prints a line "<name> TAB <figure> TAB <upper bound>" for
each figure.
"""

import os
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent


def command(source: Path) -> list:
    if source.suffix == ".py":
        return [sys.executable, source]
    return [Path(os.environ["BUILD_DIR"]) / "tests" / source.stem]


def main() -> int:
    print(f"{'':<72}{'figure':>8}{'bound':>8}")
    missed = 0
    for source in sorted(HERE.glob("*_bench.*")):
        for line in subprocess.run(command(source), stdout=subprocess.PIPE, text=True, check=True).stdout.splitlines():
            name, figure, bound = line.split("\t")
            holds = float(figure) <= float(bound)
            missed += not holds
            print(f"{name:<72}{float(figure):>8.2f}{float(bound):>8.2f}  {'ok' if holds else 'MISSED'}", flush=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
