"""Reads the text console off a screenshot, by matching its cells against the firmware's own glyphs."""

import itertools
import struct

import numpy
from PIL import Image

CELL_WIDTH = 8
CELL_HEIGHT = 19
UNKNOWN = "\ufffd"

SIMPLE_FONT_PACKAGE = 0x07
NARROW_GLYPH = struct.Struct("<Hx19s")
WIDE_GLYPH = struct.Struct("<Hx19s19s3x")


def _shape(columns: bytes) -> bytes:
    """Ink and paper cannot be told apart on the screen, so a shape counts as paper whatever its first pixel is."""
    return bytes(row ^ 0xFF for row in columns) if columns[0] & 0x80 else columns


def _simple_fonts(package_lists: bytes):
    list_at = 0
    while list_at < len(package_lists):
        (list_size,) = struct.unpack_from("<I", package_lists, list_at + 16)
        at = list_at + 20
        list_at += list_size
        while at < list_at:
            (header,) = struct.unpack_from("<I", package_lists, at)
            size, kind = header & 0xFFFFFF, header >> 24
            if kind == SIMPLE_FONT_PACKAGE:
                yield package_lists[at + 4 : at + size]
            at += size


def _glyphs(font: bytes):
    narrow_count, wide_count = struct.unpack_from("<HH", font)
    wide_at = 4 + narrow_count * NARROW_GLYPH.size
    for code, rows in NARROW_GLYPH.iter_unpack(font[4:wide_at]):
        yield chr(code), _shape(rows)
    for code, left, right in WIDE_GLYPH.iter_unpack(font[wide_at : wide_at + wide_count * WIDE_GLYPH.size]):
        yield chr(code), _shape(left + right)


class ConsoleFont:
    def __init__(self, package_lists: bytes):
        """Takes the glyphs from an export of the whole HII database."""
        self._characters = {bytes(CELL_HEIGHT): " "}
        self._look_alikes = {}
        for character, shape in sorted(glyph for font in _simple_fonts(package_lists) for glyph in _glyphs(font)):
            if any(shape):
                self._look_alikes[character] = self._characters.setdefault(shape, character)
            else:
                self._look_alikes[character] = " " * (len(shape) // CELL_HEIGHT)

    def as_read(self, text: str) -> str:
        """What `read` makes of `text`: characters with one shape, such as Latin and Cyrillic A, become the first."""
        return "".join(self._look_alikes.get(character, character) for character in text)

    def read(self, screenshot: Image.Image) -> str:
        pixels = numpy.asarray(screenshot.convert("RGBX")).view(numpy.uint32)[:, :, 0]
        height, width = pixels.shape
        # The page is centred, so its grid depends only on whether its rows and its columns are odd or even.
        tops = {(height - rows * CELL_HEIGHT) // 2 % CELL_HEIGHT for rows in (24, 25)}
        lefts = {(width - columns * CELL_WIDTH) // 2 % CELL_WIDTH for columns in (80, 81)}
        readings = (self._read_grid(pixels[top:, left:]) for top, left in itertools.product(tops, lefts))
        return max(readings, key=lambda text: sum(character.isalnum() for character in text))

    def _read_grid(self, pixels: numpy.ndarray) -> str:
        rows, columns = pixels.shape[0] // CELL_HEIGHT, pixels.shape[1] // CELL_WIDTH
        page = pixels[: rows * CELL_HEIGHT, : columns * CELL_WIDTH]
        cells = page.reshape(rows, CELL_HEIGHT, columns, CELL_WIDTH).swapaxes(1, 2)
        corners = cells[:, :, :1, :1]
        narrow = numpy.packbits(cells != corners, axis=3)
        right_halves = numpy.packbits(cells[:, 1:] != corners[:, :-1], axis=3)
        return "\n".join(self._read_row(*row) for row in zip(narrow, right_halves))

    def _read_row(self, cells: numpy.ndarray, right_halves: numpy.ndarray) -> str:
        text = ""
        column = 0
        while column < len(cells):
            shape = cells[column].tobytes()
            wide = column < len(right_halves) and self._characters.get(shape + right_halves[column].tobytes())
            text += wide or self._characters.get(shape, UNKNOWN)
            column += 2 if wide else 1
        return text.rstrip()
