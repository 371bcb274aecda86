"""The logo screen on the flash image, and what an operating system learns of it."""

import base64
import gzip
import io
from pathlib import Path

import pytest
from harness import images, linux
from harness.machine import console_font
from PIL import Image
from tools import strings

TEXTS = strings.load_string_set(Path(__file__).resolve().parents[2] / "resources/strings")
FOREVER = b"\xff\xff"
LOGO_CORNER = (384, 169)  # On the display's own 1280 x 800.
PROMPT_BOTTOM = 800 - 60


def artwork(name: str) -> Image.Image:
    return Image.open(images.BUILD_DIR / "board" / f"{name}.bmp").convert("RGB")


def shows(machine, picture: Image.Image, corner: tuple[int, int]) -> bool:
    area = (*corner, corner[0] + picture.width, corner[1] + picture.height)
    return machine.screenshot().convert("RGB").crop(area).tobytes() == picture.tobytes()


def prompt_line(machine) -> str:
    """The prompt is centred to the pixel, off the console's grid: this cuts it out as a page of its own."""
    line = machine.screenshot().convert("RGB").crop((0, PROMPT_BOTTOM - 19, 1280, PROMPT_BOTTOM))
    return console_font().read(line).strip()


@pytest.mark.parametrize("language", [None, "ja-JP", "ru-RU"])
def test_logo_and_prompt_until_tab_leaves_for_the_text_screen(machine, language):
    machine.set_variable("Timeout", FOREVER)
    if language:
        machine.set_variable("PlatformLang", language.encode() + b"\0")
    prompt = console_font().as_read(TEXTS.text(language or "en-US", "PressDelOrF2"))
    machine.power_on()
    machine.wait_until(lambda: prompt_line(machine) == prompt, "the prompt")
    assert shows(machine, artwork("logo"), LOGO_CORNER)

    machine.wait_for_trace("boot manager: first call of the POST flow")
    machine.press("tab")
    page_corner = ((1280 - 100 * 8) // 2, (800 - 31 * 19) // 2)
    machine.wait_until(lambda: shows(machine, artwork("small_logo"), page_corner), "the text screen's logo")
    assert not shows(machine, artwork("logo"), LOGO_CORNER) and prompt_line(machine) == ""


def test_linux_gets_the_logo_and_its_place(machine):
    guest = linux.install(machine, "cd /sys/firmware/acpi/bgrt && cat status xoffset yoffset && gzip <image | base64")
    machine.set_variable("Timeout", b"\0\0")
    machine.power_on()
    status, x, y, *encoded = guest.wait_for_output().split()
    assert (status, (int(x), int(y))) == ("1", LOGO_CORNER)
    picture = Image.open(io.BytesIO(gzip.decompress(base64.b64decode("".join(encoded)))))
    assert (picture.size, picture.tobytes()) == (artwork("logo").size, artwork("logo").tobytes())
