"""The flash utility: reached from the setup and by "EnterQyUpdate", a USB drive's folders and update files walked by
keyboard, a file of noise refused, and leaving; with the board's own update file, the whole update by keyboard, and
the files and the flash that it refuses or fails to write."""

import os
import re
import subprocess
import uuid
from pathlib import Path

import pytest
from harness import images
from harness.profiles import open_tool_tab, still, wait_for_node
from harness.setup import FLOW_STARTS, enter_setup, hold_at_power_on, wait_for_focus, wait_for_message_box

BUILD = Path(os.environ.get("BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
UPDATE_FILE = BUILD / "firmware" / "update.CAP"
UPDATE_HEADER_SIZE = 160  # What precedes the firmware image in the update file.
ENTER_UPDATE = uuid.UUID("96569704-FCF8-4D11-9972-95C0E1FF65B7")
SETUP = uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
FLASH_PAGE = 0xAB000 + 2048
METHOD_PAGE = 0xAB025 + 2048
TITLE = "QyFlash"
HIDE_LOGO = 454  # A byte of "Setup".
# The middle row of the progress bar at 1024 x 768, and the colour of its fill.
BAR_LEFT, BAR_RIGHT, BAR_ROW = 100, 870, 650
ACCENT = (0x1C, 0xEC, 0xFE)
SIGNER = images.BUILD_DIR / "update_signer"
# The middle of a box's lone Ok at 1024 x 768: after a write the keyboard stays locked.
LONE_OK = (545, 551)


def answer(machine, title: str, *keys: str) -> str:
    """Waits for the box, answers it with the keys (Enter takes the first button) and returns its text."""
    text = wait_for_message_box(machine, re.escape(title))[1]
    still(machine)
    for key in keys or ("ret",):
        machine.press(key)
    return text


def file_names(machine) -> list[str]:
    """The names that the folder's list shows next, as the utility traces them."""
    return machine.wait_for_trace(r"graphical setup: flash utility lists (.*)$")[1].split("|")


def open_from_setup(machine) -> list[str]:
    """Enters the setup and opens the utility from the Tool tab; returns the names in the first drive's list."""
    enter_setup(machine)
    open_tool_tab(machine)
    machine.press("ret")
    names = file_names(machine)
    wait_for_node(machine, METHOD_PAGE)
    still(machine)
    return names


def to_file_list(machine) -> None:
    """Storage devices, chosen with two presses of Enter; then Tab from the drive list to the folder's list."""
    for _ in range(2):
        machine.press("ret")
        still(machine)
    machine.press("tab")
    still(machine)


def test_the_utility_opens_from_the_setup_and_walks_the_drive_s_folders(machine):
    machine.add_usb_drive({"BIOS/OLD.CAP": b"old", "BIOS/NOTES.TXT": b"n", "NEW.CAP": b"new"})
    assert open_from_setup(machine) == ["BIOS", "NEW.CAP"]
    to_file_list(machine)
    machine.press("ret")  # Into "BIOS", the first entry.
    assert file_names(machine) == ["..", "OLD.CAP"]
    still(machine)
    machine.press("ret")  # ".." goes back up.
    assert file_names(machine) == ["BIOS", "NEW.CAP"]
    still(machine)
    machine.press("esc")
    assert answer(machine, TITLE, "right", "ret") == "Do you want to leave QY Flash 3?"  # No stays.
    wait_for_node(machine, FLASH_PAGE)
    still(machine)
    machine.press("esc")
    assert answer(machine, TITLE) == "Do you want to leave QY Flash 3?"
    wait_for_focus(machine, "QY Flash Utility")


def test_enter_qy_update_opens_the_utility_once(machine):
    machine.set_variable("EnterQyUpdate", b"\x01", ENTER_UPDATE, attributes=3)
    hold_at_power_on(machine)
    machine.power_on()
    machine.wait_for_trace(FLOW_STARTS)
    machine.press("delete")
    wait_for_node(machine, METHOD_PAGE)
    still(machine)
    assert machine.variable("EnterQyUpdate", ENTER_UPDATE) == b"\x00"


def test_a_file_of_noise_is_not_a_uefi_bios(machine):
    machine.add_usb_drive({"NOISE.CAP": os.urandom(64 << 10)})
    open_from_setup(machine)
    to_file_list(machine)
    machine.press("ret")
    assert answer(machine, TITLE) == "Do you want to read this file?"
    assert answer(machine, TITLE) == "Selected file is not a UEFI BIOS!"


def bar_fill(machine) -> int:
    """How many pixels of the progress bar's middle row have the accent colour."""
    shot = machine.screenshot().convert("RGB")
    return sum(1 for x in range(BAR_LEFT, BAR_RIGHT) if shot.getpixel((x, BAR_ROW)) == ACCENT)


@pytest.mark.skipif(not UPDATE_FILE.exists(), reason="the update file is built with the board's flash driver")
def test_the_whole_update_by_keyboard_resets_to_the_new_version_and_keeps_the_settings(machine):
    hold_at_power_on(machine)
    machine.power_on()
    machine.wait_for_trace(FLOW_STARTS)
    setup = bytearray(machine.variable("Setup", SETUP))
    machine.power_off()
    setup[HIDE_LOGO] = 1  # A setting saved before the update.
    machine.set_variable("Setup", bytes(setup), SETUP)
    machine.add_usb_drive({"update.CAP": UPDATE_FILE})
    assert open_from_setup(machine) == ["update.CAP"]
    to_file_list(machine)
    machine.press("ret")
    assert answer(machine, TITLE) == "Do you want to read this file?"
    assert "4009" in answer(machine, "Do you really want to update BIOS?")
    fills = set()

    def moved() -> bool:
        fills.add(bar_fill(machine))
        return len(fills - {0}) >= 2

    machine.wait_until(moved, "the progress bar moving")
    assert wait_for_message_box(machine, "")[1] == "Update successfully! System will be reset!"
    # Nobody answers: the board resets by itself, and comes up as the new version with the setting kept.
    machine.wait_for_trace(FLOW_STARTS)
    machine.press("delete")
    machine.wait_for_trace(r'graphical setup: easy page line "TERNA K9Z0M-V\s+BIOS Ver\. 4009"')
    assert machine.variable("Setup", SETUP)[HIDE_LOGO] == 1


def signed_with_another_key(folder: Path) -> bytes:
    seed, path = folder / "other.seed", folder / "other.cap"
    subprocess.run([SIGNER, "seed", seed], check=True)
    path.write_bytes(UPDATE_FILE.read_bytes())
    subprocess.run([SIGNER, "sign", seed, path], check=True)
    return path.read_bytes()


def with_a_changed_byte(_: Path) -> bytes:
    file = bytearray(UPDATE_FILE.read_bytes())
    file[len(file) // 2] ^= 0x01
    return bytes(file)


@pytest.mark.skipif(not UPDATE_FILE.exists(), reason="the update file is built with the board's flash driver")
@pytest.mark.parametrize(
    ("make", "messages"),
    [
        (signed_with_another_key, {"Selected file is not a proper BIOS!"}),
        (with_a_changed_byte, {"Selected file is not a proper BIOS!", "Selected file is not a UEFI BIOS!"}),
    ],
)
def test_a_file_not_signed_for_this_board_is_refused_and_a_good_one_still_works(machine, tmp_path, make, messages):
    machine.add_usb_drive({"BAD.CAP": make(tmp_path), "update.CAP": UPDATE_FILE})
    assert open_from_setup(machine) == ["BAD.CAP", "update.CAP"]
    before = machine.code_flash.read_bytes()
    to_file_list(machine)
    machine.press("ret")
    assert answer(machine, TITLE) == "Do you want to read this file?"
    assert answer(machine, TITLE) in messages
    wait_for_node(machine, FLASH_PAGE)
    still(machine)
    assert machine.code_flash.read_bytes() == before
    # The refused file's driver never ran: the board's own driver still checks and writes the good file.
    machine.press("down", "ret")
    assert answer(machine, TITLE) == "Do you want to read this file?"
    assert "4009" in answer(machine, "Do you really want to update BIOS?")
    assert wait_for_message_box(machine, "")[1] == "Update successfully! System will be reset!"
    machine.power_off()
    assert machine.code_flash.read_bytes() == UPDATE_FILE.read_bytes()[UPDATE_HEADER_SIZE:]


@pytest.mark.skipif(not UPDATE_FILE.exists(), reason="the update file is built with the board's flash driver")
def test_a_write_protected_flash_fails_with_the_reason_and_no_reset(machine):
    machine.code_flash_read_only = True
    machine.add_usb_drive({"update.CAP": UPDATE_FILE})
    open_from_setup(machine)
    before = machine.code_flash.read_bytes()
    to_file_list(machine)
    machine.press("ret")
    assert answer(machine, TITLE) == "Do you want to read this file?"
    assert "4009" in answer(machine, "Do you really want to update BIOS?")
    assert wait_for_message_box(machine, "BIOS update failed!")[1] == "The flash chip is write-protected."
    still(machine)
    machine.click(*LONE_OK)
    wait_for_node(machine, FLASH_PAGE)
    assert machine.trace.count(FLOW_STARTS) == 1, "the board was reset"
    machine.power_off()
    assert machine.code_flash.read_bytes() == before
