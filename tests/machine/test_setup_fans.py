"""The fan control page: F6 opens it, a mode and a dragged manual curve reach "KFan" and the hardware-monitor chip,
Undo takes a drag back, and opening the page alone changes nothing. Its pictures in each language are saved."""

import os
import re
import uuid
from pathlib import Path

import pytest
from PIL import ImageChops

from harness.setup import FLOW_STARTS, enter_setup, wait_for_message_box, wait_until_still
from test_setup_screens import TOOLBAR_ROW, Walk

SETUP = uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
LANGUAGES = ["en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]
HIDDEN_MODES = ("HiddenDisplayModes", uuid.UUID("A17E5D38-9C06-4B72-8F4D-E2B3906C51A8"))
NO_SUCH_MODE = bytes([1, 0, 1, 0])

SHOWS_NODE = r"graphical setup: shows the page of node (\d+)$"
FAN_PAGE = 43008
FRAME = 30720
# What the page stores and what the chip was given.
STORED = (
    r'graphical setup: fan (\d+) in mode (\d+): "KFan" control (\d+) mode (\d+), '
    r"curve (\d+)/(\d+) (\d+)/(\d+) (\d+)/(\d+)$"
)
PROGRAMMED = (
    r"hardware monitor: fan (\d) programmed: control (\w+) start (\d+) full (\d+) duty (\d+) slope (\w+) "
    r"second (\d+) step (\w+)$"
)
CHIP = "hardware monitor: fan"

# Where the page puts its controls on the 1024 x 768 screen.
MANUAL = (667, 593)
UNDO = (368, 676)
APPLY = (692, 676)
OPTIMIZE_ALL = (197, 254)
CALIBRATED = r"fan optimizer: calibrated the fans from (\d+)% and (\d+)%: Success$"
CALIBRATION = uuid.UUID("948343AC-A700-4FAB-91C1-AC27C16A0CC3")
CHART = (325, 244)  # The chart's box; a point's middle lies 10 pixels in from its place on the 495 x 246 plot.
POINT_INSET = 10
CHART_BOX = (325, 244, 840, 510)
PLOT_WIDTH, PLOT_HEIGHT = 495, 246
DRAG = 40  # Pixels up: the middle point of the default curve rises from 60 % to 76 %.
DRAG_STEPS = 8

# "KFan": the CPU fan's mode, and the duty and temperature of its middle point by pulse width.
CPU_MODE, CPU_MIDDLE_DUTY, CPU_MIDDLE_TEMPERATURE = 1, 9, 7
FAN_PAGE_AREA = (0, 90, 1024, 710)  # Where the fan page slides in.


def open_fan_page(machine) -> None:
    start = len(machine.trace)
    machine.press("f6")
    machine.wait_until(
        lambda: any(int(m[1]) == FAN_PAGE for m in re.finditer(SHOWS_NODE, machine.trace[start:], re.MULTILINE)),
        "the fan page",
    )
    wait_until_still(machine, FAN_PAGE_AREA)


def leave_fan_page(machine) -> None:
    start = len(machine.trace)
    machine.press("esc")
    machine.wait_until(
        lambda: any(int(m[1]) == FRAME for m in re.finditer(SHOWS_NODE, machine.trace[start:], re.MULTILINE)),
        "the frame again",
    )
    wait_until_still(machine, FAN_PAGE_AREA)


def after(machine, start: int, pattern: str) -> re.Match:
    def found():
        return next(re.finditer(pattern, machine.trace[start:], re.MULTILINE), None)

    return machine.wait_until(found, pattern)


def click(machine, spot, pattern: str = STORED) -> re.Match:
    start = len(machine.trace)
    machine.click(*spot)
    return after(machine, start, pattern)


def drag_middle_point(machine, duty_percent: int, temperature: int) -> None:
    x = CHART[0] + POINT_INSET + temperature * PLOT_WIDTH // 100
    y = CHART[1] + POINT_INSET + PLOT_HEIGHT - duty_percent * PLOT_HEIGHT // 100
    machine.move_pointer(x, y)
    machine.set_button("left", True)
    # Each step is taken once the point has followed the one before.
    for step in range(1, DRAG_STEPS + 1):
        before = machine.screenshot().crop(CHART_BOX)
        machine.move_pointer(x, y - DRAG * step // DRAG_STEPS)
        machine.wait_until(
            lambda: ImageChops.difference(before, machine.screenshot().crop(CHART_BOX)).getbbox(), "the point moved"
        )
    machine.set_button("left", False)
    wait_until_still(machine, FAN_PAGE_AREA)


def stored_fans(machine) -> bytes:
    return machine.variable("KFan", SETUP)


def test_the_toolbar_button_opens_the_page(machine):
    enter_setup(machine)
    # The toolbar holds the language, favourites, fan and hot-key buttons.
    fans = Walk(machine, "toolbar").buttons(TOOLBAR_ROW)[2]
    machine.move_pointer(*fans)
    wait_until_still(machine, FAN_PAGE_AREA)
    start = len(machine.trace)
    machine.click(*fans)
    machine.wait_until(
        lambda: any(int(m[1]) == FAN_PAGE for m in re.finditer(SHOWS_NODE, machine.trace[start:], re.MULTILINE)),
        "the fan page",
    )


def test_opening_the_page_and_leaving_writes_nothing(machine):
    enter_setup(machine)
    before = {(v.name, v.guid): v.data for v in machine.variable_store()}
    start = len(machine.trace)
    open_fan_page(machine)
    machine.screenshot().save(machine.folder / "fan_page.png")
    leave_fan_page(machine)
    assert CHIP not in machine.trace[start:]
    assert "KFan" not in machine.trace[start:]
    assert {(v.name, v.guid): v.data for v in machine.variable_store()} == before


def test_a_mode_and_a_dragged_curve_reach_kfan_and_the_chip_and_undo_restores(machine):
    enter_setup(machine)
    stored = stored_fans(machine)
    middle_temperature, middle_duty = stored[CPU_MIDDLE_TEMPERATURE], stored[CPU_MIDDLE_DUTY]
    open_fan_page(machine)

    # A mode reaches the chip at once. The list's first fan, the CPU fan, is the one shown.
    start = len(machine.trace)
    fan, mode, control, kfan_mode, *curve = (int(n) for n in click(machine, MANUAL).groups())
    assert (fan, mode, control, kfan_mode) == (14, 3, 3, 3)
    assert (curve[2], curve[3]) == (middle_temperature, middle_duty)
    assert after(machine, start, PROGRAMMED)[1] == "1"

    # A drag taken back by Undo puts the points back where they were, and programs nothing.
    wait_until_still(machine, FAN_PAGE_AREA)
    applied = machine.screenshot().crop(CHART_BOX)
    start = len(machine.trace)
    drag_middle_point(machine, middle_duty, middle_temperature)
    assert ImageChops.difference(applied, machine.screenshot().crop(CHART_BOX)).getbbox()
    machine.click(*UNDO)
    machine.wait_until(
        lambda: not ImageChops.difference(applied, machine.screenshot().crop(CHART_BOX)).getbbox(), "the points back"
    )
    assert CHIP not in machine.trace[start:]

    # A drag that is applied reaches "KFan" in the working copy and the chip, not yet the flash.
    drag_middle_point(machine, middle_duty, middle_temperature)
    start = len(machine.trace)
    stored_line = click(machine, APPLY)
    raised = int(stored_line[8])
    assert raised > middle_duty
    chip = after(machine, start, PROGRAMMED)
    assert (int(chip[3]), int(chip[4])) == (int(stored_line[5]), int(stored_line[9]))
    assert int(chip[7]) == middle_temperature
    assert stored_fans(machine) == stored
    machine.screenshot().save(machine.folder / "fan_page_manual.png")

    # F10 saves it.
    leave_fan_page(machine)
    machine.press("f10")
    wait_for_message_box(machine, "Save & reset")
    wait_until_still(machine, FAN_PAGE_AREA)
    machine.press("ret")
    machine.wait_for_trace(FLOW_STARTS)
    saved = stored_fans(machine)
    assert (saved[CPU_MODE], saved[CPU_MIDDLE_DUTY]) == (3, raised)


def test_optimize_all_has_the_fans_calibrated(machine):
    enter_setup(machine)
    assert machine.variable("FanCalibrateData", CALIBRATION) is None
    open_fan_page(machine)
    start = len(machine.trace)
    machine.click(*OPTIMIZE_ALL)
    lowest = after(machine, start, CALIBRATED)
    # The calibration is the service's to store; the page only reads it.
    machine.wait_until(lambda: machine.variable("FanCalibrateData", CALIBRATION), "the calibration in the flash")
    assert machine.variable("FanCalibrateData", CALIBRATION) == bytes([int(lowest[1]), int(lowest[2])])
    assert machine.variable("FanCalibrateFlag", SETUP) == bytes([2, 0, 0, 0, 2, 0, 0, 0])
    assert CHIP not in machine.trace[start:]


def save_screen(machine, name: str) -> None:
    wait_until_still(machine, FAN_PAGE_AREA)
    screen = machine.screenshot()
    screen.save(machine.folder / f"{name}.png")
    if os.environ.get("SETUP_SCREENS"):
        folder = Path(os.environ["SETUP_SCREENS"])
        folder.mkdir(parents=True, exist_ok=True)
        screen.save(folder / f"{name}.png")


@pytest.mark.parametrize("language", LANGUAGES)
def test_the_page_shows_in_each_language(machine, language):
    machine.set_variable("PlatformLang", language.encode() + b"\0")
    enter_setup(machine)
    open_fan_page(machine)
    save_screen(machine, f"fans_{language}")
    click(machine, MANUAL)
    save_screen(machine, f"fans_{language}_manual")


def test_the_page_fits_the_smaller_screen(machine):
    machine.set_variable(HIDDEN_MODES[0], NO_SUCH_MODE, HIDDEN_MODES[1])
    enter_setup(machine)
    open_fan_page(machine)
    assert machine.screenshot().size == (1024, 600)
    save_screen(machine, "fans_1024x600")
    click(machine, (MANUAL[0], MANUAL[1] * 600 // 768))
    save_screen(machine, "fans_1024x600_manual")
