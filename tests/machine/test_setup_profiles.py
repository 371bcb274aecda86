"""The settings-profile page on the Tool tab: a profile saved with F2 brings the settings back when it is loaded,
Ctrl+F2 writes a readable listing, and a profile of another board or processor is refused with the reason."""

import re
import uuid

import pytest
from harness.profiles import PROFILE_PAGE, open_profile_page, open_tool_tab, profile, still, wait_for_node
from harness.setup import FLOW_STARTS, enter_setup, wait_for_focus, wait_for_message_box

SETUP = uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
HIDE_LOGO = 454  # A byte of "Setup".
# A box whose text may run over several lines of the trace.
ANY_BOX = r'graphical setup: message box "([^"]*)": "([^"]*)"'
STAMP = r"\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\]"


def answer(machine, title: str, key: str = "ret") -> str:
    """Waits for the box, answers it with the key and returns its text."""
    text = wait_for_message_box(machine, re.escape(title))[1]
    still(machine)
    machine.press(key)
    return text


def leave_profile_page(machine) -> None:
    machine.press("esc")
    answer(machine, "Do you want to exit V.A. Riruriv?")
    # The Tool tab comes back with the focus on its first question.
    wait_for_focus(machine, "QY Flash Utility")
    still(machine)


def save(machine, chord: str, name: str) -> str:
    """F2 or Ctrl+F2 with a file name typed: the text of the box that answers."""
    machine.press(chord)
    still(machine)
    machine.type(name + "\n")
    return answer(machine, "BIOS settings saved successfully!")


def toggle_hide_logo(machine) -> None:
    for _ in range(6):
        machine.press("down")
        if wait_for_focus(machine)[1] == "Hide Logo in Setup":
            break
    still(machine)
    machine.press("ret")
    still(machine)
    for _ in range(6):
        machine.press("up")
        if wait_for_focus(machine)[1] == "QY Flash Utility":
            return still(machine)


def load_first_file(machine) -> None:
    """From the drive list to the folder's first file, and Yes to loading it."""
    machine.press("tab")
    still(machine)
    machine.press("ret")
    answer(machine, "V.A. Riruriv")


def test_a_saved_profile_brings_the_settings_back_and_a_save_stores_them(machine):
    stick = machine.add_usb_drive({})
    enter_setup(machine)
    open_tool_tab(machine)
    toggle_hide_logo(machine)  # On, in the working values only.
    open_profile_page(machine)
    assert save(machine, "f2", "logo") == "BIOS settings saved: fs0:\\logo.REZ"
    leave_profile_page(machine)
    assert stick.names() == ["logo.REZ"]

    toggle_hide_logo(machine)  # Off again.
    open_profile_page(machine)
    load_first_file(machine)
    assert wait_for_message_box(machine)[1] == "BIOS settings loaded successfully!"
    machine.press("ret")
    wait_for_node(machine, PROFILE_PAGE)
    leave_profile_page(machine)

    machine.press("f10")
    assert wait_for_message_box(machine, "Save & reset")
    still(machine)
    machine.press("ret")
    machine.wait_for_trace(FLOW_STARTS)
    assert machine.variable("Setup", SETUP)[HIDE_LOGO] == 1


def test_ctrl_f2_writes_a_listing_of_the_current_settings(machine):
    stick = machine.add_usb_drive({})
    enter_setup(machine)
    open_tool_tab(machine)
    open_profile_page(machine)
    assert save(machine, "ctrl-f2", "now") == "BIOS settings saved: fs0:\\now_setting.txt"
    listing = stick.read("now_setting.txt")
    assert listing[:2] == b"\xff\xfe"
    lines = listing[2:].decode("utf-16-le").split("\r\n")
    assert re.fullmatch(STAMP, lines[0]) and lines[-1] == ""
    assert "Hide Logo in Setup [Disabled]" in lines and "Fast Boot [Disabled]" in lines, lines
    assert all(re.fullmatch(r".+ \[.*\]", line) for line in lines[1:-1])


FOREIGN = [
    ("another board", dict(board="OTHER BOARD"), "(File is not for this platform)"),
    ("another processor", dict(family="Other processors"), "(File is not for this CPU family)"),
]


@pytest.mark.parametrize("made_for, origin, reason", FOREIGN, ids=[case[0] for case in FOREIGN])
def test_a_foreign_profile_is_refused_with_its_reason(machine, made_for, origin, reason):
    setup = bytes(456)
    stick = machine.add_usb_drive({"FOREIGN.REZ": profile({("Setup", SETUP.bytes_le): setup}, **origin)})
    enter_setup(machine)
    open_tool_tab(machine)
    open_profile_page(machine)
    load_first_file(machine)
    title, text = machine.wait_for_trace(ANY_BOX).groups()
    assert (title, text) == ("V.A. Riruriv", f"V.A. Riruriv failed to load the profile. \n{reason}")
    assert stick.names() == ["FOREIGN.REZ"]
