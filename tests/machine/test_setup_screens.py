"""Every screen of the setup in each of its languages: the tabs, the pages one level below them and the dialogs that a
user opens from the frame, each saved as a picture to be looked at (also to $SETUP_SCREENS when that is set)."""

import os
import re
import struct
import time
from pathlib import Path
from uuid import UUID

import pytest
from PIL import Image, ImageChops

from harness import setup
from harness.machine import POLL_INTERVAL

LANGUAGES = ["en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]

# The tabs from the one that the setup opens on to the right. The favourites' tab on its left holds only what a user
# adds, and is not walked.
TABS = [10004, 10009, 10010, 10013, 10015, 10017, 10018]
FIRST_TAB = 10004
# The board's pages under each tab: the question that links to each, and its form.
SUB_PAGES = {
    10004: [(12, 10100), (13, 10101)],
    10010: [(21, 10120), (22, 10121), (23, 10123)],
    10015: [(31, 10110), (32, 10111), (33, 10114), (34, 10115)],
}
LANGUAGE_QUESTION = 9
DROP_DOWN_TAB = 10009  # Its first question is a list of choices.
PASSWORD_PAGE, PASSWORD_QUESTION = 10100, 15  # The administrator password.

# Root node keys of the pages that dialogs put in front.
FRAME = 30720
MESSAGE_BOX = 4096
PASSWORD_DIALOG = 8192
LANGUAGE_LIST = 2
SAVE_AND_RESET = 40970
LAST_MODIFIED = 40969
SHOWS_NODE = r"graphical setup: shows the page of node (\d+)$"

# The board hides the 1024 x 600 mode that the adapter lists first unless this variable names other modes to hide.
HIDDEN_MODES = ("HiddenDisplayModes", UUID("A17E5D38-9C06-4B72-8F4D-E2B3906C51A8"))
NO_SUCH_MODE = struct.pack("<HH", 1, 1)

# Everything but the clock and the hardware-monitor panel, which change on their own.
STILL_PART = {(1024, 768): (0, 80, 840, 768), (1024, 600): (0, 64, 840, 600)}
# The toolbar's and the bottom bar's rows of text, from a left edge and between two lines of the 1024 x 768 design,
# which the screen scales in height.
TOOLBAR_ROW = (205, 49, 65)
BOTTOM_ROW = (0, 713, 730)
TEXT_LEVEL = 120  # Brighter than every surface behind those rows, darker than the tabs at rest.
BUTTON_GAP = 12  # Wider than the space between a button's icon and its text, narrower than that between buttons.
DIVIDER_WIDTH = 3
ATTEMPTS = 3
STILL_SECONDS = 0.6
LARGE_CHANGE = 5000  # Pixels: more than a tooltip going away, fewer than between the two most alike tabs.
ATTEMPT_LIMIT = 20.0
FOCUS_STEPS = 12  # More rows than any page has above the one looked for.


class Walk:
    """A run of the setup that saves each screen it reaches under a name of its own."""

    def __init__(self, machine, name: str):
        self.machine = machine
        self.folders = [machine.folder / name]
        if os.environ.get("SETUP_SCREENS"):
            self.folders.append(Path(os.environ["SETUP_SCREENS"]) / name)
        for folder in self.folders:
            folder.mkdir(parents=True, exist_ok=True)
        self.screens: dict[str, Image.Image] = {}

    @property
    def size(self) -> tuple[int, int]:
        return self.machine.screenshot().size

    def settled(self) -> Image.Image:
        """The screen once it stopped moving for a while, apart from the clock and the panel. The seconds of the
        time question tick within that part, so the while is shorter than one second."""
        box = STILL_PART[self.size]
        last = [self.machine.screenshot().convert("RGB"), time.monotonic()]

        def still():
            screen = self.machine.screenshot().convert("RGB")
            if ImageChops.difference(screen.crop(box), last[0].crop(box)).getbbox() is not None:
                last[:] = [screen, time.monotonic()]
            return screen if time.monotonic() - last[1] >= STILL_SECONDS else None

        return self.machine.wait_until(still, "a still screen")

    def alike(self, one: Image.Image, other: Image.Image) -> bool:
        box = STILL_PART[self.size]
        return ImageChops.difference(one.crop(box), other.crop(box)).getbbox() is None

    def save(self, name: str) -> None:
        screen = self.settled()
        self.screens[name] = screen
        for folder in self.folders:
            screen.save(folder / f"{name}.png")

    def act(self, action, pattern: str, what: str, accept=lambda match: True) -> re.Match:
        """Does the action, then waits for a finished trace line after it that matches, and for the screen to change.
        A key that comes while the setup still finishes the previous one can go unseen: the action is tried again."""
        start = len(self.machine.trace)
        before = self.machine.screenshot()

        def seen():
            text = self.machine.trace
            finished = text[: text.rfind("\n") + 1]
            return next((m for m in re.finditer(pattern, finished[start:], re.MULTILINE) if accept(m)), None)

        match = None
        for _ in range(ATTEMPTS - 1):
            action()
            deadline = time.monotonic() + ATTEMPT_LIMIT
            while not (match := seen()) and time.monotonic() < deadline:
                self.machine.check_health()
                time.sleep(POLL_INTERVAL)
            if match:
                break
        else:
            action()
            match = self.machine.wait_until(seen, what)
        # The trace comes when the setup starts on the change; the screen follows once it is drawn. A button that
        # lights up under the pointer is not yet the page that it opens.
        self.machine.wait_until(lambda: self.changed_much(before, self.machine.screenshot()), f"the screen after {what}")
        return match

    def changed_much(self, before: Image.Image, after: Image.Image) -> bool:
        box = STILL_PART[self.size]
        change = ImageChops.difference(before.convert("RGB").crop(box), after.convert("RGB").crop(box)).convert("L")
        return change.point(lambda level: 255 if level else 0).histogram()[255] >= LARGE_CHANGE

    def press_for_page(self, key: str, form: int) -> None:
        self.act(lambda: self.machine.press(key), setup.PAGE, f"form {form} after {key}", lambda m: int(m[2]) == form)

    def press_for_node(self, key: str, node: int) -> None:
        self.act(lambda: self.machine.press(key), SHOWS_NODE, f"node {node} after {key}", lambda m: int(m[1]) == node)

    def click_for_node(self, spot: tuple[int, int], node: int) -> None:
        # The pointer rests on the spot first, so that the button has lit up and shows its tooltip before the click.
        self.machine.move_pointer(*spot)
        self.settled()
        self.act(lambda: self.machine.click(*spot), SHOWS_NODE, f"node {node} after a click at {spot}",
                 lambda m: int(m[1]) == node)

    def focused(self) -> int | None:
        focus = re.findall(setup.FOCUS, self.machine.trace, re.MULTILINE)
        return int(focus[-1][0]) if focus else None

    def focus(self, question: int, key: str = "down") -> None:
        """Moves the focus row by row. The date and time fields take the focus without a trace of their own."""
        before = self.settled()
        for _ in range(FOCUS_STEPS):
            if self.focused() == question:
                return
            self.machine.press(key)
            # The key has been taken once the focus has moved on the screen.
            self.machine.wait_until(lambda: not self.alike(self.settled(), before), f"the focus moved by {key}")
            before = self.settled()
        raise AssertionError(f"question {question} never took the focus")

    def buttons(self, row: tuple[int, int, int]) -> list[tuple[int, int]]:
        """The middles of the buttons on a row of text, from left to right: runs of bright columns."""
        screen = self.settled().convert("L")
        scale = screen.height / 768
        left, top, bottom = row[0], round(row[1] * scale), round(row[2] * scale)
        band = screen.crop((left, top, screen.width, bottom)).point(lambda level: 255 if level > TEXT_LEVEL else 0)
        columns = [band.crop((x, 0, x + 1, band.height)).getbbox() is not None for x in range(band.width)]
        runs, start, last = [], None, -BUTTON_GAP
        for x, bright in enumerate(columns + [False] * BUTTON_GAP):
            if bright:
                if start is None:
                    start = x
                last = x
            elif start is not None and x - last >= BUTTON_GAP:
                if last - start > DIVIDER_WIDTH:
                    runs.append((left + (start + last) // 2, (top + bottom) // 2))
                start = None
        return runs


def open_drop_down(walk: Walk) -> None:
    """The list of the tab's first question, on a page where nothing else moves."""
    closed = walk.settled()
    walk.machine.press("ret")
    walk.machine.wait_until(lambda: not walk.alike(walk.settled(), closed), "the drop-down list")
    walk.save("drop_down")
    walk.machine.press("esc")
    walk.machine.wait_until(lambda: walk.alike(walk.settled(), closed), "the drop-down list closed")


def open_tabs(walk: Walk) -> None:
    for form in TABS:
        if form != FIRST_TAB:
            walk.press_for_page("right", form)
        walk.save(f"tab_{form}")
        if form == DROP_DOWN_TAB:
            open_drop_down(walk)
        for question, page in SUB_PAGES.get(form, []):
            walk.focus(question)
            walk.press_for_page("ret", page)
            walk.save(f"page_{page}")
            if page == PASSWORD_PAGE:
                walk.focus(PASSWORD_QUESTION)
                walk.press_for_node("ret", PASSWORD_DIALOG)
                walk.save("password")
                walk.press_for_node("esc", FRAME)
            walk.press_for_page("esc", form)
    # Back to the first tab, whose first question is the language.
    for form in reversed(TABS[:-1]):
        walk.press_for_page("left", form)
    walk.focus(LANGUAGE_QUESTION, "up")


def open_dialogs(walk: Walk) -> None:
    for key, node, name in (("f10", SAVE_AND_RESET, "save"), ("esc", MESSAGE_BOX, "exit_question")):
        walk.press_for_node(key, node)
        walk.save(name)
        walk.press_for_node("esc", FRAME)

    toolbar = walk.buttons(TOOLBAR_ROW)
    language, hot_keys = toolbar[0], toolbar[-1]
    last_modified = walk.buttons(BOTTOM_ROW)[0]
    for spot, node, name in (
        (language, LANGUAGE_LIST, "language_list"),
        (hot_keys, MESSAGE_BOX, "hot_keys"),
        (last_modified, LAST_MODIFIED, "last_modified"),
    ):
        walk.click_for_node(spot, node)
        walk.save(name)
        walk.press_for_node("esc", FRAME)


def boot_menu(machine, walk: Walk) -> None:
    """F8 at power-on: the boot device menu over the black backdrop."""
    setup.hold_at_power_on(machine)
    machine.power_on()
    machine.wait_for_trace(setup.FLOW_STARTS)
    machine.press("f8")
    machine.wait_for_trace(r"graphical setup: boot device menu of \d+ items")
    machine.wait_until(lambda: machine.screenshot().convert("L").getbbox(), "the boot menu on the screen")
    walk.save("boot_menu")


def walk_everything(machine, language: str, folder: str) -> Walk:
    machine.set_variable("PlatformLang", language.encode() + b"\0")
    walk = Walk(machine, folder)
    assert setup.enter_setup(machine) == f"form {FIRST_TAB}"
    walk.focus(LANGUAGE_QUESTION)
    open_tabs(walk)
    open_dialogs(walk)
    machine.power_off()
    boot_menu(machine, walk)
    return walk


def differ(walk: Walk, names: list[str]) -> bool:
    box = STILL_PART[walk.size]
    shown = [walk.screens[name].crop(box).tobytes() for name in names]
    return len(set(shown)) == len(shown)


@pytest.mark.parametrize("language", LANGUAGES)
def test_every_tab_page_and_dialog_shows(machine, language):
    walk = walk_everything(machine, language, language)
    assert differ(walk, [f"tab_{form}" for form in TABS])
    assert differ(walk, [name for name in walk.screens if not name.startswith("tab_")])


def test_the_english_walk_fits_the_smaller_screen(machine):
    machine.set_variable(HIDDEN_MODES[0], NO_SUCH_MODE, HIDDEN_MODES[1])
    walk = walk_everything(machine, "en-US", "en-US-1024x600")
    assert {screen.size for screen in walk.screens.values()} == {(1024, 600)}
    assert differ(walk, [f"tab_{form}" for form in TABS])
