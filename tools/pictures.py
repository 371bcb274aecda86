"""Renders the board's SVG artwork for the power-on screen and for the graphical setup."""

import io
import re
import struct
import subprocess
from collections.abc import Iterable
from pathlib import Path

from PIL import Image

from tools.errors import ToolError


def _render_png(source: Path, *options: str) -> bytes:
    rendering = subprocess.run(["rsvg-convert", *options, source], capture_output=True)
    if rendering.returncode != 0:
        raise ToolError(f"{source}: {rendering.stderr.decode().strip()}")
    return rendering.stdout


def image_package(drawings: Iterable[Path]) -> bytes:
    """The drawings as PNG files, each after its 16-bit id and its 32-bit size."""
    pictures: dict[int, bytes] = {}
    for source in drawings:
        name = re.fullmatch(r"(\d+)_\w+", source.stem)
        number = int(name[1]) if name else 0
        if not 0 < number <= 0xFFFF or number in pictures:
            raise ToolError(f"{source}: the name must begin with an id of its own and an underscore")
        pictures[number] = _render_png(source)
    return b"".join(struct.pack("<HI", number, len(png)) + png for number, png in sorted(pictures.items()))


def render_bmp(source: Path) -> bytes:
    """The drawing on black, as a BMP of 256 colours: that packs well in flash and takes no time to decode."""
    picture = Image.open(io.BytesIO(_render_png(source, "--background-color", "black"))).convert("RGB")
    bmp = io.BytesIO()
    picture.quantize(256, Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(bmp, "BMP")
    return bmp.getvalue()
