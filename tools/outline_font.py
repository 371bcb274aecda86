"""The graphical setup's font: a TrueType font cut down to what its texts can hold."""

import io
from collections.abc import Iterable
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

from tools.errors import ToolError

# Taken as far as the font has them, for names that users type and for the texts of other drivers.
_ALPHABETS = (
    range(0x0020, 0x0250),  # Latin
    range(0x0400, 0x0530),  # Cyrillic
    range(0x1E00, 0x1F00),  # Latin with further marks
    range(0x2000, 0x2200),  # Punctuation, currencies, units and arrows
    range(0x25A0, 0x2600),  # Shapes
    range(0x3000, 0x3100),  # CJK punctuation, hiragana and katakana
    range(0xFF01, 0xFF5F),  # Full-width ASCII
)
# Text is neither shaped nor set vertically.
_UNUSED_TABLES = ["FFTM", "GDEF", "GPOS", "GSUB", "vhea", "vmtx"]


def cut(collection: Path, texts: Iterable[str]) -> bytes:
    """The first font of the collection, with the alphabets above and every character of the texts."""
    font = TTFont(collection, fontNumber=0, recalcTimestamp=False)
    needed = {ord(character) for text in texts for character in text if character.isprintable()}
    if missing := needed - font.getBestCmap().keys():
        raise ToolError("the font has no glyph for " + ", ".join(f"U+{code:04X}" for code in sorted(missing)))

    options = subset.Options(notdef_outline=True)
    options.drop_tables += _UNUSED_TABLES
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=needed.union(*_ALPHABETS))
    subsetter.subset(font)
    output = io.BytesIO()
    font.save(output)
    return output.getvalue()
