"""Changing settings in the graphical setup by keys, reviewing them with F10, saving them, and throwing them away."""

import re
import struct
import uuid

import pytest
from harness.setup import FLOW_STARTS, RUNNING, drawn, enter_setup, wait_for_focus, wait_for_message_box, wait_for_page, wait_until_still

SETUP = uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
BOARD_SETUP = uuid.UUID("2F6C81D9-4E07-4B3A-9C52-A87D13E0B6F4")
SETUP_STATE = uuid.UUID("6E1D4B52-97C3-4A08-B5F6-2C70D9A3E811")
EVENT_LOG = uuid.UUID("4034591C-48EA-4CDC-864F-E7CB61CFD0F2")
FAST_BOOT = 4  # Bytes of "Setup".
HIDE_LOGO = 454
ASSET_FORM = 10101
BOOT_CONFIGURATION_FORM = 10110
LAST_MODIFIED = (494, 721)  # The button of the bottom bar, on the 1024 x 768 screen.
PAGE_AREA = (0, 110, 836, 576)  # Where a tab's page slides, below the tabs and left of the hardware monitor.
LISTED = r'graphical setup: lists "(.*)"$'
NO_CHANGES = "You have not made any changes to the BIOS settings."
FAST_BOOT_ON = "Fast Boot [Disabled]->[Enabled]"
STAMP = r"\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\]"


def tab(machine, key: str, first: str) -> None:
    """Slides to the next tab and waits until it lies still, with the focus on its first question."""
    machine.press(key)
    wait_for_focus(machine, first)
    wait_until_still(machine, PAGE_AREA)


def change(machine, typed: str) -> None:
    """Types one key at a time, each once the screen has taken the one before."""
    for character in typed:
        machine.type(character)
        wait_until_still(machine, PAGE_AREA)


def down_to(machine, prompt: str) -> None:
    for _ in range(12):
        machine.press("down")
        if wait_for_focus(machine)[1] == prompt:
            return wait_until_still(machine, PAGE_AREA)
    raise AssertionError(f"no question {prompt!r} below")


def open_page(machine, link: str, form: int) -> None:
    down_to(machine, link)
    machine.press("ret")
    wait_for_page(machine, form)
    wait_until_still(machine, PAGE_AREA)


def confirm(machine, title: str) -> None:
    """Answers Ok to the confirmation that the last key asked for."""
    wait_for_message_box(machine, title)
    wait_until_still(machine, PAGE_AREA)
    machine.press("ret")
    # The box is gone when the page below it has the focus again.
    wait_for_focus(machine)
    wait_until_still(machine, PAGE_AREA)


def listed_by_f10(machine, expected: list[str]) -> list[str]:
    """The lines that F10's page lists; waits until they are the expected ones, or the wait ends."""
    machine.press("f10")
    question = wait_for_message_box(machine, "Save & reset")[1]
    assert question == "Save configuration and reset?"
    return shown_list(machine, expected)


def shown_list(machine, expected: list[str]) -> list[str]:
    def lines():
        last_box = machine.trace.rfind("graphical setup: message box ")
        return re.findall(LISTED, machine.trace[last_box:], re.MULTILINE)

    try:
        machine.wait_until(lambda: lines() == expected, f"the list {expected}", limit=20)
    except AssertionError:
        pass
    return lines()


def stored_values(machine) -> dict:
    return {(v.name, v.guid): v.data for v in machine.variable_store()}


def setup_byte(machine, offset: int) -> int:
    return machine.variable("Setup", SETUP)[offset]


def test_each_kind_of_question_is_listed_saved_and_logged(machine):
    assert enter_setup(machine) == "form 10004"
    before = stored_values(machine)

    # A text on a page of the Main tab.
    open_page(machine, "Asset Information", ASSET_FORM)
    down_to(machine, "Asset Tag")
    machine.press("ret")
    change(machine, "RACK7\n")
    # A choice, and a number on a page of the Boot tab.
    for first in ("System Tuning", "Trusted Computing", "Wait for a Key on Error", "Fast Boot"):
        tab(machine, "right", first)
    change(machine, "+")
    open_page(machine, "Boot Configuration", BOOT_CONFIGURATION_FORM)
    down_to(machine, "POST Delay Time")
    machine.press("ret")
    change(machine, "5\n")
    # A check box on the Tool tab.
    tab(machine, "right", "QY Flash Utility")
    down_to(machine, "Hide Logo in Setup")
    change(machine, "\n")

    changes = [
        "Asset Tag []->[RACK7]",
        FAST_BOOT_ON,
        "POST Delay Time [65535]->[5]",
        "Hide Logo in Setup [Disabled]->[Enabled]",
    ]
    assert listed_by_f10(machine, changes) == changes
    wait_until_still(machine, PAGE_AREA)
    machine.screenshot().save(machine.folder / "save_and_reset.png")
    # Until Ok, nothing reaches the flash.
    assert stored_values(machine) == before

    machine.press("ret")
    machine.wait_for_trace(FLOW_STARTS)
    assert (setup_byte(machine, FAST_BOOT), setup_byte(machine, HIDE_LOGO)) == (1, 1)
    assert machine.variable("Timeout") == struct.pack("<H", 5)
    assert machine.variable("BoardSetup", BOARD_SETUP)[:12] == "RACK7".encode("utf-16-le") + bytes(2)
    log = machine.variable("BiosEventLog", EVENT_LOG).decode("utf-16-le").split("\0")
    assert re.fullmatch(STAMP, log[0]) and log[1:] == [*changes, ""]

    # The next time, the bottom bar's "Last Modified" shows what was logged.
    machine.press("delete")
    machine.wait_for_trace(RUNNING)
    machine.wait_until(lambda: drawn(machine.screenshot(), 1024, 768), "the setup on the screen")
    machine.click(*LAST_MODIFIED)
    assert wait_for_message_box(machine, "Last modified")[1] == "Show the items that you last modified and saved."
    assert shown_list(machine, log[:-1]) == log[:-1]
    wait_until_still(machine, PAGE_AREA)
    machine.screenshot().save(machine.folder / "last_modified.png")


def previous_values(machine):
    machine.press("f2")
    confirm(machine, "Load Previous Values")


def discard(machine):
    tab(machine, "right", "QY Flash Utility")
    tab(machine, "right", "Save Changes & Reset")
    down_to(machine, "Discard Changes")
    machine.press("ret")
    confirm(machine, "Load Previous Values")


def optimized_defaults(machine):
    machine.press("f5")
    confirm(machine, "Load Optimized Defaults")


def user_defaults(machine):
    """Saves the change as the user's defaults, goes back to the stored values, then restores the defaults."""
    tab(machine, "right", "QY Flash Utility")
    tab(machine, "right", "Save Changes & Reset")
    down_to(machine, "Save as User Defaults")
    machine.press("ret")
    confirm(machine, "Save Values as User Defaults")
    previous_values(machine)
    down_to(machine, "Restore User Defaults")
    machine.press("ret")
    confirm(machine, "Restore User Defaults")


@pytest.mark.parametrize(
    ("action", "listed"),
    [
        (previous_values, [NO_CHANGES]),
        (discard, [NO_CHANGES]),
        # The forms' defaults: Fast Boot off, and ten seconds instead of the endless wait.
        (optimized_defaults, ["POST Delay Time [65535]->[10]"]),
        (user_defaults, [FAST_BOOT_ON]),
    ],
    ids=lambda value: getattr(value, "__name__", None),
)
def test_what_the_exit_actions_bring_back_is_what_f10_lists(machine, action, listed):
    enter_setup(machine)
    for first in ("System Tuning", "Trusted Computing", "Wait for a Key on Error", "Fast Boot"):
        tab(machine, "right", first)
    change(machine, "+")
    assert listed_by_f10(machine, [FAST_BOOT_ON]) == [FAST_BOOT_ON]
    machine.press("esc")
    wait_for_focus(machine, "Fast Boot")
    wait_until_still(machine, PAGE_AREA)
    stored = stored_values(machine)

    action(machine)
    assert listed_by_f10(machine, listed) == listed
    wait_until_still(machine, PAGE_AREA)
    machine.screenshot().save(machine.folder / "save_and_reset.png")
    changed = {(v.name, v.guid) for v in machine.variable_store() if stored.get((v.name, v.guid)) != v.data}
    # Only the user's defaults are written before a save, and only into their own variable.
    assert changed == ({("UserDefaults", SETUP_STATE)} if action is user_defaults else set())
    assert setup_byte(machine, FAST_BOOT) == 0
