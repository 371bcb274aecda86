"""The widget sheet in the real firmware: real keys move the focus, the real tablet hovers a widget, and the cells
that keep their look show what the simulated firmware shows."""

import re
import subprocess

import pytest
from PIL import Image, ImageChops

from harness import images
from harness.display import hide_modes

LASTING = 0  # A cell whose state needs no key or pointer, as the driver's trace counts.
CELL = re.compile(r"widget sheet: cell (\d+) (\d+) (\d+) (\d+) (\d+) (\d+) (\w+), (.+)$", re.MULTILINE)
# A clock shows the board's time, so it cannot match the picture of another moment.
CHANGES_BY_ITSELF = "CClockDisplay"
# A dial's needle is a thin turned picture, and the two places compute the sines of its turn apart in the last bits:
# a few pixels along its edges may fall to the other side.
TURNED = "CDialScale"
TURNED_APART = 1 / 100  # Of the cell's pixels.


PAGES = 3  # As the sheet has them; Page Down shows the next.


def cells(trace: str, page: int = 1) -> list[dict]:
    """The cells of the page as the trace last named them."""
    starts = list(re.finditer(rf"widget sheet: page {page}\s*$", trace, re.MULTILINE))
    shown = trace[starts[-1].end() :].split(f"widget sheet: page {page} has ", 1)[0]
    return [
        {"act": int(act), "box": (int(x), int(y), int(x) + int(w), int(y) + int(h)), "name": f"{name} {state}"}
        for _, act, x, y, w, h, name, state in CELL.findall(shown)
    ]


def simulated_twin(width: int, height: int, page: int) -> Image.Image:
    suffix = "" if page == 1 else f"_{page}"
    test = f"Screens/WidgetSheetTest.ShowsEveryStateOfEveryClassApart/{width}x{height}{suffix}"
    subprocess.run([images.BUILD_DIR / "tests/toolkit_tests", f"--gtest_filter={test}"], check=True)
    name = "widget_sheet_" + ("" if page == 1 else f"{page}_") + f"{width}x{height}.png"
    return Image.open(images.BUILD_DIR / "screens" / name).convert("RGB")


def differing_cells(real: Image.Image, simulated: Image.Image, sheet: list[dict]) -> dict[str, str]:
    """The cells that keep their look and yet differ between the two pictures, with how much of each differs."""
    lasting = [cell for cell in sheet if cell["act"] == LASTING and not cell["name"].startswith(CHANGES_BY_ITSELF)]

    def differing_part(cell: dict) -> float:
        pixels = list(ImageChops.difference(real.crop(cell["box"]), simulated.crop(cell["box"])).getdata())
        return sum(1 for pixel in pixels if pixel != (0, 0, 0)) / len(pixels)

    allowed = {True: TURNED_APART, False: 0}
    return {
        cell["name"]: f"{part:.2%}"
        for cell in lasting
        if (part := differing_part(cell)) > allowed[cell["name"].startswith(TURNED)]
    }


@pytest.mark.parametrize("width, height", [(1024, 768), (1024, 600)])
def test_the_sheet_follows_keys_and_tablet_and_looks_as_simulated(machine, width, height):
    machine.remove_file(images.PRODUCT_FILE)
    machine.add_driver("widget_sheet")
    if height != 768:
        hide_modes(machine, (1024, 768))
    machine.power_on()
    assert machine.wait_for_trace(r"widget sheet: running (\d+x\d+)")[1] == f"{width}x{height}"
    sheet = cells(machine.trace)
    first, second, third = sheet[0], sheet[1], sheet[2]
    assert [cell["name"] for cell in (first, second, third)] == ["CButton normal", "CButton focused", "CButton hovered"]

    def look(cell: dict, screen: Image.Image | None = None) -> bytes:
        return (screen or machine.screenshot()).convert("RGB").crop(cell["box"]).tobytes()

    def wait_for_change(cell: dict, before: bytes, what: str) -> None:
        machine.wait_until(lambda: look(cell) != before, what)

    # The first button has the focus. Tab moves it on and Down further, and each button it leaves looks as before.
    machine.wait_until(lambda: look(first) != look(second), "the focus on the first button")
    resting = {index: look(cell) for index, cell in enumerate((first, second, third))}
    machine.press("tab")
    wait_for_change(second, resting[1], "the focus on the second button")
    machine.wait_until(lambda: look(first) != resting[0], "the first button to lose the focus")
    machine.press("down")
    wait_for_change(third, resting[2], "the focus on the third button")
    machine.wait_until(lambda: look(second) == look(first), "the second button to look as the first")

    hovered = next(cell for cell in sheet if cell["name"] == "CToggleSwitch hovered")
    before = look(hovered)
    x0, y0, x1, y1 = hovered["box"]
    machine.move_pointer((x0 + x1) // 2, (y0 + y1) // 2)
    wait_for_change(hovered, before, "the switch under the pointer to light up")

    real = machine.screenshot().convert("RGB")
    saved = images.BUILD_DIR / "screens" / f"widget_sheet_qemu_{width}x{height}.png"
    saved.parent.mkdir(exist_ok=True)
    real.save(saved)
    different = differing_cells(real, simulated_twin(width, height, 1), sheet)
    assert not different, f"these cells differ from {saved.name}'s simulated twin"

    # Page Down shows each further page. Once Tab and Down have taken the focus to its third cell, which is not
    # compared, as on the first page, and its own widgets have settled, it looks as simulated.
    machine.move_pointer(0, height - 1)
    for page in range(2, PAGES + 1):
        machine.press("pgdn")
        count = int(machine.wait_for_trace(rf"widget sheet: page {page} has (\d+) cells")[1])
        sheet = cells(machine.trace, page)
        assert len(sheet) == count
        assert sheet[2]["act"] != LASTING
        machine.press("tab", "down")
        simulated = simulated_twin(width, height, page)
        machine.wait_until(lambda: not differing_cells(machine.screenshot().convert("RGB"), simulated, sheet),
                           f"page {page} to look as simulated")
        machine.screenshot().convert("RGB").save(
            images.BUILD_DIR / "screens" / f"widget_sheet_qemu_{page}_{width}x{height}.png")
