"""The package of pictures: each drawing rendered and stored as a PNG under its id."""

import io
import struct

import pytest
from PIL import Image

from tools.pictures import image_package

FLAT = '<rect width="160" height="160" fill="#1cecfe"/><circle cx="80" cy="80" r="40" fill="#06141a" opacity="0.5"/>'
GRADIENT = (
    '<defs><linearGradient id="g"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#1cecfe"/>'
    '</linearGradient></defs><rect width="160" height="160" fill="url(#g)" transform="rotate(30 80 80)"/>'
)


def drawing(body: str, mark: str = "") -> str:
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160"{mark}>{body}</svg>'


def stored_pictures(package: bytes) -> dict[int, Image.Image]:
    pictures, at = {}, 0
    while at < len(package):
        number, size = struct.unpack_from("<HI", package, at)
        pictures[number] = Image.open(io.BytesIO(package[at + 6 : at + 6 + size]))
        at += 6 + size
    return pictures


@pytest.mark.parametrize(
    "source, mode, exact",
    [
        (drawing(FLAT), "P", True),
        (drawing(GRADIENT), "RGBA", True),
        (drawing(GRADIENT, ' data-palette="256"'), "P", False),
    ],
    ids=["few colours", "many colours", "many colours, palette allowed"],
)
def test_a_picture_is_stored_in_a_palette_only_where_that_keeps_it_or_its_drawing_allows(tmp_path, source, mode, exact):
    (tmp_path / "7_sample.svg").write_text(source)
    (tmp_path / "8_reference.svg").write_text(source.replace(' data-palette="256"', ""))
    pictures = stored_pictures(image_package([tmp_path / "7_sample.svg", tmp_path / "8_reference.svg"]))
    assert pictures[7].mode == mode
    rendered = pictures[8].convert("RGBA").convert("RGBa").getdata()  # As drawn: the colour of a clear pixel means nothing.
    stored = pictures[7].convert("RGBA").convert("RGBa").getdata()
    assert (list(stored) == list(rendered)) == exact
    if not exact:  # Close, though: no channel of a pixel 16 steps off or more.
        assert max(max(abs(a - b) for a, b in zip(p, q)) for p, q in zip(stored, rendered)) < 16
