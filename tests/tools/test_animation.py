"""The frames of a turning picture, written from one drawing."""

import re
import xml.etree.ElementTree as ElementTree

import pytest

from tools.animation import SVG, frames
from tools.errors import ToolError

DRAWING = """<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
  <circle r="9" cx="10" cy="10"/>
  <g data-turn="10 10 120" transform="translate(1 0)"><path d="M10 10V2"/></g>
</svg>"""


def turns(drawing: bytes) -> list[str]:
    root = ElementTree.fromstring(drawing)
    return [group.get("transform") for group in root.iter(f"{{{SVG}}}g")]


def test_each_frame_turns_the_rotor_one_step_further_and_the_loop_closes(tmp_path):
    source = tmp_path / "2385_fan.svg"
    source.write_text(DRAWING)
    written = frames(source, 4)
    assert list(written) == ["2385_fan.svg", "2386_fan.svg", "2387_fan.svg", "2388_fan.svg"]
    angles = []
    for drawing in written.values():
        (turn,) = turns(drawing)
        angle, rest = re.fullmatch(r"rotate\(([\d.]+) 10 10\) (.*)", turn).groups()
        assert rest == "translate(1 0)"
        assert b"data-turn" not in drawing and b"ns0:" not in drawing
        angles.append(float(angle))
    assert angles == [0, 30, 60, 90]  # The next step, 120, looks like the first frame.


@pytest.mark.parametrize(
    "name, drawing, complaint",
    [
        ("fan.svg", DRAWING, "must begin with an id"),
        ("65534_fan.svg", DRAWING, "room for 4 frames"),
        ("7_fan.svg", DRAWING.replace(' data-turn="10 10 120"', ""), "nothing in it has data-turn"),
        ("7_fan.svg", DRAWING.replace("10 10 120", "10 120"), "wants a centre and an angle"),
        ("7_fan.svg", DRAWING.replace("</svg>", ""), "7_fan.svg: "),
    ],
)
def test_a_drawing_that_cannot_be_turned_is_refused(tmp_path, name, drawing, complaint):
    source = tmp_path / name
    source.write_text(drawing)
    with pytest.raises(ToolError, match=complaint):
        frames(source, 4)
