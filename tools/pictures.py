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


PALETTE_SIZE = 256
# On a drawing's root: it may be stored in a palette of 256 colours even if some of its pixels then change a little.
# Frames of an animation want it, because a full-colour one takes several times the room of a palette one.
PALETTE_MARK = re.compile(r'<svg\b[^>]*\sdata-palette="256"')


def _exact_palette(picture: Image.Image) -> Image.Image | None:
    colours = picture.getcolors(PALETTE_SIZE)
    if colours is None:
        return None
    index = {colour: number for number, (_, colour) in enumerate(colours)}
    indexed = Image.new("P", picture.size)
    indexed.putpalette([value for _, colour in colours for value in colour], rawmode="RGBA")
    indexed.putdata([index[pixel] for pixel in picture.getdata()])
    return indexed


def _stored_png(source: Path, png: bytes) -> bytes:
    """The smaller of the rendering and a palette PNG of it: exact, or close when the drawing allows that."""
    picture = Image.open(io.BytesIO(png)).convert("RGBA")
    indexed = _exact_palette(picture)
    if indexed is None and PALETTE_MARK.search(source.read_text("utf-8")):
        indexed = picture.quantize(PALETTE_SIZE, Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.NONE)
    if indexed is None:
        return png
    stored = io.BytesIO()
    indexed.save(stored, "PNG", optimize=True)
    return min(png, stored.getvalue(), key=len)


def image_package(drawings: Iterable[Path]) -> bytes:
    """The drawings as PNG files, each after its 16-bit id and its 32-bit size."""
    pictures: dict[int, bytes] = {}
    for source in drawings:
        name = re.fullmatch(r"(\d+)_\w+", source.stem)
        number = int(name[1]) if name else 0
        if not 0 < number <= 0xFFFF or number in pictures:
            raise ToolError(f"{source}: the name must begin with an id of its own and an underscore")
        pictures[number] = _stored_png(source, _render_png(source))
    return b"".join(struct.pack("<HI", number, len(png)) + png for number, png in sorted(pictures.items()))


def render_bmp(source: Path) -> bytes:
    """The drawing on black, as a BMP of 256 colours: that packs well in flash and takes no time to decode."""
    picture = Image.open(io.BytesIO(_render_png(source, "--background-color", "black"))).convert("RGB")
    bmp = io.BytesIO()
    picture.quantize(256, Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(bmp, "BMP")
    return bmp.getvalue()
