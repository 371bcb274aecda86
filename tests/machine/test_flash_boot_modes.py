"""The boot modes in which the earlier boot phase hands the board to the flash utility: after it found a firmware
update (0x12), with the update left in memory as a capsule, and in recovery (0x20)."""

import re
import struct
from uuid import UUID

import pytest

from harness import images, profiles, setup
from tools.update_image import read_identity

FLASH_UPDATE = 0x12
RECOVERY = 0x20
UPDATE_FILE = images.BUILD_DIR / "firmware" / "update.CAP"
NODE_KEY_OFFSET = 2048
FLASH_PAGE = 0xAB000 + NODE_KEY_OFFSET
METHOD_PAGE = 0xAB025 + NODE_KEY_OFFSET
SHOWN = r"graphical setup: shows the page of node (\d+)$"
HANDED_OVER = r"flash boot: boot mode 0x(\w+), capsule of (\d+) bytes at (\w+): Success"
ASKED_FOR = "boot manager: boot mode 0x{:x} asks for the flash utility: Success"
BOARD_START = "boot manager: started"
LEAVE = "Do you want to leave QY Flash 3?"
HEADER = 'graphical setup: easy page line "TERNA K9Z0M-V    BIOS Ver. {}"'


def shown_pages(trace: str) -> list[int]:
    return [int(node) for node in re.findall(SHOWN, trace, re.MULTILINE)]


def wait_for_flash_page_alone(machine) -> None:
    """Until the setup runs, with the flash page in front and the update-method page never shown."""
    machine.wait_for_trace(setup.RUNNING)
    shown = shown_pages(machine.trace)
    assert shown[-1:] == [FLASH_PAGE] and METHOD_PAGE not in shown, shown


def test_the_boot_mode_and_capsule_reach_the_firmware(machine):
    update = b"an update file"
    machine.start_in_boot_mode(FLASH_UPDATE, capsule=update)
    mode, size, address = machine.wait_for_trace(HANDED_OVER).groups()
    assert int(mode, 16) == FLASH_UPDATE
    # A UEFI capsule header: the update capsule's GUID, the header's size, no flags, the capsule's size.
    header = UUID("0A77A6AA-6371-55A2-A9A3-8E4E314E45F6").bytes_le + struct.pack("<III", 28, 0, 28 + len(update))
    assert machine.read_memory(int(address, 16), int(size)) == header + update
    # The boot manager reads the mode from the blocks that the driver put in place, and asks for the utility.
    machine.wait_for_trace(ASKED_FOR.format(FLASH_UPDATE))
    machine.wait_for_trace(setup.FLOW_STARTS)


def test_flash_update_mode_without_a_capsule_fails_and_offers_the_flash_page(machine):
    machine.start_in_boot_mode(FLASH_UPDATE)
    machine.wait_for_trace(ASKED_FOR.format(FLASH_UPDATE))
    assert setup.wait_for_message_box(machine) == ("", "Update failed!")
    machine.press("ret")
    wait_for_flash_page_alone(machine)


def test_recovery_mode_shows_no_method_page_and_leaving_resets(machine):
    machine.start_in_boot_mode(RECOVERY)
    wait_for_flash_page_alone(machine)
    profiles.still(machine)
    machine.press("esc")
    assert setup.wait_for_message_box(machine) == ("QyFlash", LEAVE)
    machine.press("ret")
    # Every start is in recovery mode again until the earlier boot phase says otherwise.
    machine.wait_for_trace(BOARD_START)
    machine.wait_for_trace(ASKED_FOR.format(RECOVERY))


@pytest.mark.skipif(not UPDATE_FILE.exists(), reason="the build has written no update file")
def test_flash_update_mode_with_a_capsule_updates_the_board_unattended(machine):
    update = UPDATE_FILE.read_bytes()
    _, image = read_identity(update)
    setup.hold_at_power_on(machine)
    machine.start_in_boot_mode(FLASH_UPDATE, capsule=update)
    assert setup.wait_for_message_box(machine) == ("", "Update successfully! System will be reset!")
    # The board resets by itself, as the firmware that the capsule held, which knows no boot mode of the test's.
    machine.wait_for_trace(BOARD_START)
    assert machine.code_flash.read_bytes() == image
    machine.wait_for_trace(setup.FLOW_STARTS)
    machine.press("delete")
    machine.wait_for_trace(setup.RUNNING)
    # It opens the setup as asked, not the flash utility again, and names the new version.
    since_reset = machine.trace.rpartition(BOARD_START)[2]
    assert "first page: form" in since_reset and FLASH_PAGE not in shown_pages(since_reset)
    assert HEADER.format("4009") in since_reset
