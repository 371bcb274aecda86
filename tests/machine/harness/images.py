"""What the build made for the machine tests, and the way back from an address in it to the source."""

import os
import subprocess
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[3]
BUILD_DIR = Path(os.environ.get("BUILD_DIR", SOURCE_DIR / "build")).resolve()
CODE_FLASH = BUILD_DIR / "firmware" / "code.fd"
VARIABLE_FLASH = BUILD_DIR / "firmware" / "vars.fd"

PRODUCT_FILE = "front_end"  # Its name in the flash image.


def efi(name: str) -> Path:
    return BUILD_DIR / "images" / f"{name}.efi"


def source_lines(image_name: str, offset: int) -> str | None:
    """The function and line at an offset into an image, with the callers it is inlined in; None if it is not ours."""
    program = efi(Path(image_name).stem).with_suffix(".elf")
    if not program.exists():
        return None
    command = ["llvm-symbolizer-16", "--pretty-print", f"--obj={program}", hex(offset)]
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout.strip()
