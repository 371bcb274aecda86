"""The date and time dialog that a click on the frame's clock opens: Save sets the board's real-time clock to what was
typed, Cancel leaves the clock alone; and how the dialog looks in each language (saved also to $SETUP_SCREENS)."""

import os
from pathlib import Path
from uuid import UUID

import pytest
from harness import setup
from PIL import ImageChops

LANGUAGES = ["en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]
DIALOG = 40987
FRAME = 30720
SHOWS_NODE = r"graphical setup: shows the page of node {}$"
SETS_TIME = r"graphical setup: sets the time (\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+): (\w+)"
HIDDEN_MODES = ("HiddenDisplayModes", "A17E5D38-9C06-4B72-8F4D-E2B3906C51A8")
NO_SUCH_MODE = b"\x01\x00\x01\x00"
# At 1024x768: the frame's clock, the dialog's boxes and its buttons.
CLOCK = (130, 58)
BOXES = {"month": (404, 362), "day": (496, 362), "year": (588, 362), "hour": (404, 442), "minute": (496, 442)}
SAVE = (557, 539)
CANCEL = (697, 539)
BOX_SIZE = (60, 40)
# From the middle of a box to a spot of its fill that neither a digit nor the pointer covers: left of and below the
# pointer, under the digits.
FILL_INSET = (25, 15)
FOCUSED_FILL = (0x1B, 0x34, 0x40)
# The row of the date, which stays still while the seconds run below it.
DATE_ROW = (360, 300, 630, 390)
# A spot of the band that carries the dialog, left of its texts, and the band's colour.
BAND_SPOT = (120, 420)
BAND = (0x2B, 0x2C, 0x2D)


def open_dialog(machine, clock=CLOCK) -> None:
    machine.click(*clock)
    machine.wait_for_trace(SHOWS_NODE.format(DIALOG))
    height = machine.screenshot().size[1]
    band = scaled(BAND_SPOT, height)
    machine.wait_until(lambda: machine.screenshot().convert("RGB").getpixel(band) == BAND, "the dialog's band")
    setup.wait_until_still(machine, tuple(edge * height // 768 if i % 2 else edge for i, edge in enumerate(DATE_ROW)))


def enter(machine, box: str, typed: str) -> None:
    """Clicks the box and types, each key once the box shows the one before; Enter stores the value."""
    x, y = BOXES[box]
    area = (x - BOX_SIZE[0] // 2, y - BOX_SIZE[1] // 2, x + BOX_SIZE[0] // 2, y + BOX_SIZE[1] // 2)
    machine.click(x, y)
    # The keys go to the box that has the focus, which the box shows by its lighter fill.
    fill = (x - FILL_INSET[0], y + FILL_INSET[1])
    machine.wait_until(
        lambda: machine.screenshot().convert("RGB").getpixel(fill) == FOCUSED_FILL, f"the focus in the {box}"
    )
    for key in typed:
        before = machine.screenshot().crop(area)
        machine.type(key)
        machine.wait_until(
            lambda: ImageChops.difference(before, machine.screenshot().crop(area)).getbbox(), f"{key!r} in the {box}"
        )
    machine.press("ret")


def test_save_sets_the_clock_and_cancel_leaves_it(machine):
    setup.enter_setup(machine)
    open_dialog(machine)
    for box, typed in (("year", "2031"), ("month", "6"), ("day", "17"), ("hour", "8"), ("minute", "42")):
        enter(machine, box, typed)
    machine.click(*SAVE)
    date_and_time = machine.wait_for_trace(SETS_TIME).groups()
    assert date_and_time[:5] == ("2031", "06", "17", "08", "42") and date_and_time[-1] == "Success"
    machine.wait_for_trace(SHOWS_NODE.format(FRAME))
    assert machine.clock()[:5] == (2031, 6, 17, 8, 42)

    open_dialog(machine)
    enter(machine, "year", "2044")
    machine.click(*CANCEL)
    machine.wait_for_trace(SHOWS_NODE.format(FRAME))
    assert "sets the time 2044" not in machine.trace
    assert machine.clock()[:3] == (2031, 6, 17)


def save_screens(machine, name: str, screens: dict) -> None:
    folders = [machine.folder / name]
    if os.environ.get("SETUP_SCREENS"):
        folders.append(Path(os.environ["SETUP_SCREENS"]) / name)
    for folder in folders:
        folder.mkdir(parents=True, exist_ok=True)
        for what, screen in screens.items():
            screen.save(folder / f"{what}.png")


def scaled(spot: tuple[int, int], height: int) -> tuple[int, int]:
    return spot[0], spot[1] * height // 768


def look_at_dialog(machine, name: str) -> None:
    """The dialog as it opens, and with the digit keyboard that a click on a box brings."""
    height = machine.screenshot().size[1]
    open_dialog(machine, scaled(CLOCK, height))
    screens = {"date_time": machine.screenshot()}
    machine.click(*scaled(BOXES["minute"], height))
    machine.wait_for_trace(r"on-screen keyboard: layout 1 at")
    machine.wait_until(lambda: machine.screenshot() != screens["date_time"], "the keyboard on the screen")
    screens["date_time_keyboard"] = machine.screenshot()
    save_screens(machine, name, screens)


@pytest.mark.parametrize("language", LANGUAGES)
def test_the_dialog_in_each_language(machine, language):
    machine.set_variable("PlatformLang", language.encode() + b"\0")
    setup.enter_setup(machine)
    look_at_dialog(machine, language)


def test_the_dialog_on_the_smaller_screen(machine):
    machine.set_variable(HIDDEN_MODES[0], NO_SUCH_MODE, UUID(HIDDEN_MODES[1]))
    setup.enter_setup(machine)
    assert machine.screenshot().size == (1024, 600)
    look_at_dialog(machine, "en-US-1024x600")
