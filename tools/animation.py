"""Turns one drawing of a fan into the frames of its animation.

The drawing is an ordinary SVG named <first id>_<subject>.svg that shows the first frame. Each group that turns carries
`data-turn="<cx> <cy> <degrees>"`: the point it turns about and the angle after which it looks the same again (120 for
three blades). Frame i turns such a group by i / count of that angle, so the frame after the last one is the first
again and the loop has no seam. The frames take the ids from the drawing's own on."""

import re
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from tools.errors import ToolError

SVG = "http://www.w3.org/2000/svg"
TURN = "data-turn"


def frame_names(source: Path, count: int) -> list[str]:
    """The file names of the frames, in their order."""
    name = re.fullmatch(r"(\d+)_(\w+)", source.stem)
    if not name or count <= 0 or not 0 < int(name[1]) <= 0x10000 - count:
        raise ToolError(f"{source}: the name must begin with an id that leaves room for {count} frames")
    return [f"{int(name[1]) + index}_{name[2]}.svg" for index in range(count)]


def _turning_groups(drawing: ElementTree.Element, source: Path) -> list[tuple[ElementTree.Element, str, float]]:
    groups = []
    for element in drawing.iter():
        if TURN not in element.attrib:
            continue
        words = element.attrib.pop(TURN).split()
        try:
            cx, cy, period = (float(word) for word in words)
        except ValueError:
            raise ToolError(f"{source}: {TURN} wants a centre and an angle, not {' '.join(words)!r}") from None
        if period <= 0:
            raise ToolError(f"{source}: {TURN} wants an angle above 0")
        groups.append((element, f"{cx:g} {cy:g}", period))
    if not groups:
        raise ToolError(f"{source}: nothing in it has {TURN}, so no frame would differ")
    return groups


def frames(source: Path, count: int) -> dict[str, bytes]:
    """Each frame's file name and its drawing."""
    ElementTree.register_namespace("", SVG)
    names = frame_names(source, count)
    try:
        text = source.read_text("utf-8")
        ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise ToolError(f"{source}: {error}") from None
    result = {}
    for index, name in enumerate(names):
        # Parsed afresh for each frame, so that no frame's turn builds on the one before.
        drawing = ElementTree.fromstring(text)
        for element, centre, period in _turning_groups(drawing, source):
            turn = f"rotate({period * index / count:.4f} {centre})"
            element.set("transform", f"{turn} {element.get('transform', '')}".strip())
        result[name] = ElementTree.tostring(drawing, encoding="unicode").encode() + b"\n"
    return result
