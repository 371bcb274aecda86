"""The graphical setup as a user meets it: entered by a key during the power-on, read through its debug traces."""

import re
import struct
from functools import cache
from pathlib import Path

from PIL import Image

FLOW_STARTS = "boot manager: first call of the POST flow"
RUNNING = r"graphical setup: running (\d+)x(\d+)"
FIRST_PAGE = r"graphical setup: first page: (.+)$"
PAGE = r"graphical setup: shows page (\d+) of form (\d+)$"
FOCUS = r'graphical setup: focus on question (\d+) "(.*)", help "(.*)"$'
# A text may run over several lines.
MESSAGE_BOX = r'graphical setup: message box "(.*)": "((?:.|\n)*?)"$'
BLACK = (0, 0, 0)
STILL_PICTURES = 3
FOREVER = 0xFFFF
BOARD_TEXTS = Path(__file__).resolve().parents[3] / "board" / "setup_forms" / "strings"
TEXT_LINE = re.compile(r'^0x[0-9A-Fa-f]+ (\w+) "((?:[^"\\]|\\.)*)"', re.MULTILINE)


@cache
def board_texts(language: str) -> dict[str, str]:
    """The board's form texts in a language, by name, as its questions show them."""
    text = (BOARD_TEXTS / f"{language}.txt").read_text("utf-8")
    return {name: re.sub(r"\\(.)", r"\1", shown) for name, shown in TEXT_LINE.findall(text)}


def focus_question(machine, prompt: str, key: str, steps: int = 20, help_text: str | None = None) -> int:
    """Presses the key until the question with that prompt (and help, where prompts alone may look alike on the debug
    console) has the focus; returns its id."""
    for _ in range(steps):
        machine.press(key)
        question, shown, shown_help = wait_for_focus(machine)
        if shown == prompt and (help_text is None or shown_help == help_text):
            return question
    raise AssertionError(f'no question "{prompt}" within {steps} presses of {key}')


def hold_at_power_on(machine) -> None:
    """The boot manager waits for a key without end, so that a test can press one."""
    machine.set_variable("Timeout", struct.pack("<H", FOREVER))


def enter_setup(machine, key: str = "delete") -> str:
    """Powers on, presses the key when the POST flow starts and waits until the first page is drawn. Returns that page."""
    hold_at_power_on(machine)
    machine.power_on()
    machine.wait_for_trace(FLOW_STARTS)
    machine.press(key)
    first = machine.wait_for_trace(FIRST_PAGE)[1]
    width, height = (int(n) for n in machine.wait_for_trace(RUNNING).groups())
    machine.wait_until(lambda: drawn(machine.screenshot(), width, height), "the setup on the screen")
    return first


def drawn(screen: Image.Image, width: int, height: int) -> bool:
    screen = screen.convert("RGB")
    if screen.size != (width, height):
        return False
    black = dict((color, count) for count, color in screen.getcolors(1 << 24)).get(BLACK, 0)
    return black < width * height // 2


def wait_for_page(machine, form: int | None = None) -> tuple[int, int]:
    """The next page shown (of that form): its page id and form id."""
    while True:
        page, shown = (int(n) for n in machine.wait_for_trace(PAGE).groups())
        if form is None or shown == form:
            return page, shown


def wait_for_focus(machine, prompt: str | None = None) -> tuple[int, str, str]:
    """The next question that takes the focus (with that prompt): its id, prompt and help text."""
    while True:
        question, shown, help_text = machine.wait_for_trace(FOCUS).groups()
        if prompt is None or shown == prompt:
            return int(question), shown, help_text


def wait_for_message_box(machine, title: str | None = None) -> tuple[str, str]:
    """The next blocking message box (with that title): its title and text."""
    while True:
        shown, text = machine.wait_for_trace(MESSAGE_BOX).groups()
        if title is None or re.fullmatch(title, shown):
            return shown, text


def wait_until_still(machine, box: tuple[int, int, int, int]) -> None:
    """Waits until that part of the screen shows the same picture a few times running: whatever slides there has
    stopped."""
    pictures = []

    def unchanged() -> bool:
        pictures.append(machine.screenshot().convert("RGB").crop(box).tobytes())
        return len(pictures) >= STILL_PICTURES and len(set(pictures[-STILL_PICTURES:])) == 1

    machine.wait_until(unchanged, "that part of the screen lying still", interval=0.3)


def open_tab(machine, form: int, tabs: int = 10) -> None:
    """Right moves one tab on; every tab shows its page, and then its first question takes the focus."""
    shown = None
    for _ in range(tabs):
        machine.press("right")
        while (page := wait_for_page(machine)[1]) == shown:
            pass
        shown = page
        if shown == form:
            wait_for_focus(machine)
            return
    raise AssertionError(f"the tab of form {form} was not reached")
