"""Renders the board's SVG artwork for the power-on screen."""

import io
import subprocess
from pathlib import Path

from PIL import Image

from tools.errors import ToolError


def render_bmp(source: Path) -> bytes:
    """The drawing on black, as a BMP of 256 colours: that packs well in flash and takes no time to decode."""
    rendering = subprocess.run(["rsvg-convert", "--background-color", "black", source], capture_output=True)
    if rendering.returncode != 0:
        raise ToolError(f"{source}: {rendering.stderr.decode().strip()}")
    picture = Image.open(io.BytesIO(rendering.stdout)).convert("RGB")
    bmp = io.BytesIO()
    picture.quantize(256, Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(bmp, "BMP")
    return bmp.getvalue()
