"""The fixture must notice a dead machine, and say where it died."""

import re
import struct
from pathlib import Path

import pytest
from harness import images
from harness.machine import MachineError
from harness.screen_text import ConsoleFont
from PIL import Image


def screenshot_in(report: str) -> Image.Image:
    path = Path(re.search(r"screenshot: (.*)", report)[1])
    with Image.open(path) as picture:
        picture.load()
    path.unlink()
    path.with_suffix(".log").unlink()
    return picture


def test_exception_fails_with_its_source_line(machine):
    source = (Path(__file__).parent / "drivers/crash/crash.cpp").read_text().splitlines()
    line = next(number for number, text in enumerate(source, 1) if "The line to blame" in text)
    machine.add_driver("crash")
    machine.power_on()
    with pytest.raises(MachineError, match=rf"(?s)processor exception 06\(#UD.*crash\.cpp:{line}\b") as failure:
        machine.wait_for_trace("boot manager: started")
    assert screenshot_in(str(failure.value)).width > 0


def test_hang_fails_with_log_and_screenshot(machine):
    machine.remove_file(images.PRODUCT_FILE)
    machine.power_on()
    machine.wait_for_trace("boot manager: halted")
    with pytest.raises(MachineError, match=r"(?s)the board hangs.*boot manager: no POST services") as failure:
        machine.wait_for_trace("a sign of life", limit=0.1)
    assert screenshot_in(str(failure.value)).width >= 800


def test_wide_glyphs_and_look_alikes_are_read():
    bar, left, right = b"\x18" * 19, b"\x81" * 19, bytes(range(19))
    narrow = [struct.pack("<Hx19s", ord(letter), bar) for letter in "I\u0406"]
    font = struct.pack("<HH", 2, 1) + b"".join(narrow) + struct.pack("<Hx19s19s3x", ord("语"), left, right)
    package = struct.pack("<I", 0x07 << 24 | 4 + len(font)) + font
    console = ConsoleFont(bytes(16) + struct.pack("<I", 20 + len(package)) + package)

    screen = Image.new("RGB", (800, 600), "blue")
    for column, cell in enumerate((bar, left, right, bar)):
        screen.paste("yellow", (80 + 8 * column, 62), Image.frombytes("1", (8, 19), cell))
    assert console.as_read("I语\u0406") in console.read(screen)
