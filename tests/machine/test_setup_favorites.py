"""The favourites as a user keeps them: F3 opens the editor, questions are added and removed by keys and by the pen,
Save & reset stores the list, and the My Favorites tab then edits the question that was added."""

import os
import re
import struct
import uuid
from pathlib import Path

import pytest
from harness import setup

SETUP = uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
FAVORITES = uuid.UUID("4034591C-48EA-4CDC-864F-E7CB61CFD0F2")
FAST_BOOT = 4  # A byte of "Setup".
BOOT_FORM = 10015
LANGUAGES = ["en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]
HIDDEN_MODES = ("HiddenDisplayModes", uuid.UUID("A17E5D38-9C06-4B72-8F4D-E2B3906C51A8"))
NO_SUCH_MODE = struct.pack("<HH", 1, 1)

EDITOR = 38912  # The root node of the editor page.
FRAME = 30720
SHOWS_NODE = r"graphical setup: shows the page of node (\d+)$"
CHANGED = r'graphical setup: favourite (added|removed): question (\d+) "(.*)", (\d+) listed$'
DELETED = r"graphical setup: favourites deleted, (\d+) listed$"
TREE = r"graphical setup: favourites editor shows the tree of form (\d+)$"

# Where things are on the 1024 x 768 screen: the editor's tabs (one row of 24 pixels each, Main first), the add mark
# of the first entry of a tab's tree, the remove mark of the first favourite, and the Delete All button.
TAB_COLUMN, FIRST_TAB_ROW, TAB_STEP = 78, 121, 24
MAIN, BOOT = 0, 4
MAIN_FORM = 10004
FIRST_ADD_MARK = (577, 121)
FIRST_REMOVE_MARK = (983, 121)
DELETE_ALL = (815, 641)


def tab(machine, index: int, form: int) -> None:
    """Clicks a tab of the editor and waits until its tree is shown, with the focus on its first entry."""
    machine.click(TAB_COLUMN, FIRST_TAB_ROW + index * TAB_STEP)
    while int(machine.wait_for_trace(TREE)[1]) != form:
        pass


def changed(machine) -> tuple[str, str, int]:
    change, _, prompt, listed = machine.wait_for_trace(CHANGED).groups()
    return change, prompt, int(listed)


def open_editor(machine) -> None:
    machine.press("f3")
    while int(machine.wait_for_trace(SHOWS_NODE)[1]) != EDITOR:
        pass


def test_a_question_added_in_the_editor_is_saved_and_edited_on_the_favorites_tab(machine):
    setup.enter_setup(machine)
    open_editor(machine)
    machine.click(*DELETE_ALL)
    assert machine.wait_for_trace(DELETED)[1] == "0"

    tab(machine, BOOT, BOOT_FORM)
    machine.press("ret")
    assert changed(machine) == ("added", "Fast Boot", 1)
    tab(machine, MAIN, MAIN_FORM)
    machine.click(*FIRST_ADD_MARK)
    assert changed(machine) == ("added", "System Date", 2)
    machine.click(*FIRST_REMOVE_MARK)
    assert changed(machine) == ("removed", "Fast Boot", 1)
    machine.press("delete")  # The click left the focus on the list, now on its only entry.
    assert changed(machine) == ("removed", "System Date", 0)
    tab(machine, BOOT, BOOT_FORM)
    machine.press("ret")
    assert changed(machine) == ("added", "Fast Boot", 1)
    setup.wait_until_still(machine, EDITOR_BOX)
    save(machine, "editor_after_changes.png")

    machine.press("esc")
    while int(machine.wait_for_trace(SHOWS_NODE)[1]) != FRAME:
        pass
    machine.press("f10")
    setup.wait_for_message_box(machine, "Save & reset")
    machine.press("ret")
    machine.wait_for_trace(setup.FLOW_STARTS)
    stored = machine.variable("MyFav", FAVORITES)
    assert len(stored) == 6 and struct.unpack("<3H", stored)[2] == BOOT_FORM
    assert machine.variable("CheckFavDelAll", FAVORITES) == b"\0"

    machine.press("delete")
    machine.wait_for_trace(setup.FIRST_PAGE)
    machine.wait_until(lambda: setup.drawn(machine.screenshot(), 1024, 768), "the setup on the screen")
    machine.press("left")  # The My Favorites tab, left of the one that the setup opens on.
    setup.wait_for_focus(machine, "Fast Boot")
    assert machine.variable("Setup", SETUP)[FAST_BOOT] == 0
    machine.type("+")
    machine.press("f10")
    setup.wait_for_message_box(machine, "Save & reset")
    machine.press("ret")
    machine.wait_for_trace(setup.FLOW_STARTS)
    assert machine.variable("Setup", SETUP)[FAST_BOOT] == 1


def look(machine, name: str) -> None:
    setup.enter_setup(machine)
    open_editor(machine)
    setup.wait_until_still(machine, EDITOR_BOX)
    save(machine, f"editor_{name}.png")
    machine.press("esc")
    while int(machine.wait_for_trace(SHOWS_NODE)[1]) != FRAME:
        pass
    machine.press("left")
    setup.wait_for_focus(machine)
    setup.wait_until_still(machine, PAGE_BOX)
    save(machine, f"favorites_tab_{name}.png")


def save(machine, name: str) -> None:
    """Keeps the screen as a picture to be looked at, also in $SETUP_SCREENS when that is set."""
    screen = machine.screenshot()
    screen.save(machine.folder / name)
    if os.environ.get("SETUP_SCREENS"):
        Path(os.environ["SETUP_SCREENS"]).mkdir(parents=True, exist_ok=True)
        screen.save(Path(os.environ["SETUP_SCREENS"]) / name)


# The editor has no clock; on the frame the clock and the panel change on their own.
EDITOR_BOX = (0, 80, 1024, 700)
PAGE_BOX = (0, 80, 620, 560)


@pytest.mark.parametrize("language", LANGUAGES)
def test_the_editor_and_the_tab_show_in_each_language(machine, language):
    machine.set_variable("PlatformLang", language.encode() + b"\0")
    look(machine, language)


def test_the_editor_and_the_tab_fit_the_smaller_screen(machine):
    machine.set_variable(HIDDEN_MODES[0], NO_SUCH_MODE, HIDDEN_MODES[1])
    look(machine, "en-US-1024x600")
    assert re.search(r"running 1024x600", machine.trace)
