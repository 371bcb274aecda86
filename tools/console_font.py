"""The glyphs that the firmware's text console lacks, as an HII simple font cut from GNU Unifont."""

import re
import struct
from collections.abc import Iterable
from uuid import UUID

from tools import hii
from tools.errors import ToolError

LIST_GUID = UUID("B6E1F0A4-27D9-4C53-8E6B-41A09C7D35F2")

# Latin-1, arrows, frames and triangles. The stock firmware has what the console uses of them.
_STOCK = (range(0x0000, 0x0100), range(0x2190, 0x2194), range(0x2500, 0x25A0), (0x25B2, 0x25BA, 0x25BC, 0x25C4))
# Not drawn: the marks that choose a glyph's width.
_MARKS = range(0xFFF0, 0x10000)
# Taken whole, for the texts of other drivers: Cyrillic, CJK punctuation, hiragana and katakana.
_ALPHABETS = (range(0x0400, 0x0460), range(0x3000, 0x3020), range(0x3041, 0x3097), range(0x30A1, 0x30FF))

_SOURCE_ROWS = 16
_WIDE = 0x02
# One blank row above and two below put a glyph on the base line of the stock font.
_NARROW_GLYPH = struct.Struct("<HB x16s2x")
_WIDE_GLYPH = struct.Struct("<HB x16s2x x16s2x 3x")


def codes_needed(texts: Iterable[str]) -> list[int]:
    """The characters of the texts, \\uXXXX escapes included, that the console cannot draw by itself."""
    codes = {code for alphabet in _ALPHABETS for code in alphabet}
    for text in texts:
        codes.update(map(ord, text))
        codes.update(int(digits, 16) for digits in re.findall(r"\\u([0-9A-Fa-f]{4})", text))
    return sorted(code for code in codes if not any(code in block for block in (*_STOCK, _MARKS)))


def _bold(rows: bytes) -> bytes:
    """Doubles the stems, as the stock letters have them, wherever that closes no gap."""
    return bytes(row | (row << 1 & ~(row >> 1) & 0xFF) for row in rows)


def package_list(unifont_hex: str, codes: Iterable[int]) -> bytes:
    bitmaps = dict(line.split(":") for line in unifont_hex.split())
    narrow, wide = [], []
    for code in codes:
        if f"{code:04X}" not in bitmaps:
            raise ToolError(f"the font has no glyph for U+{code:04X}")
        rows = bytes.fromhex(bitmaps[f"{code:04X}"])
        if len(rows) == _SOURCE_ROWS:
            narrow.append(_NARROW_GLYPH.pack(code, 0, _bold(rows)))
        else:
            wide.append(_WIDE_GLYPH.pack(code, _WIDE, rows[0::2], rows[1::2]))
    body = struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide)
    return hii.package_list(LIST_GUID, [hii.package(hii.PACKAGE_SIMPLE_FONTS, body)])
