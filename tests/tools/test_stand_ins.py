"""A stand-in of driver/absent.cpp must go once its feature is built.

Each layer is a static library, and the driver's comes first: when a stand-in and the real function are both there,
the linker takes the stand-in and never pulls in the real one, with no error."""

import os
import subprocess
from pathlib import Path

BUILD = Path(os.environ.get("BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
LAYERS = "update gui toolkit boot engine codec resources platform board".split()


def defined(path: Path) -> set[str]:
    listing = subprocess.run(["llvm-nm-16", "--defined-only", "--demangle", path], capture_output=True, text=True)
    assert listing.returncode == 0, listing.stderr
    symbols = set()
    for line in listing.stdout.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "TDBR":
            symbols.add(parts[2])
    return symbols


def test_no_stand_in_shadows_a_built_function():
    stand_ins = defined(BUILD / "CMakeFiles/driver.dir/driver/absent.cpp.o")
    built = set().union(*(defined(BUILD / f"lib{layer}.a") for layer in LAYERS))
    assert sorted(stand_ins & built) == []
