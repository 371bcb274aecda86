"""The power-on password, on the real keyboard and screen."""

import struct
import uuid

import pytest
from harness import disks, images, linux
from harness.machine import MachineError

SETTINGS = uuid.UUID("C811FA38-42C8-4579-A9BB-60E94EDDFB34")
MULTIPLIER = 0xDB5B
TEXT_SCREEN = b"\0"


def encoded(password: str) -> bytes:
    units = password.upper().ljust(20, "\0")
    return struct.pack("<20H", *((ord(unit) ^ place * MULTIPLIER) & 0xFFFF for place, unit in enumerate(units, 1)))


@pytest.fixture
def locked(machine):
    machine.set_variable("ZOVKRMSetup", encoded("user") + encoded("admin") + TEXT_SCREEN, SETTINGS, attributes=3)
    machine.set_variable("Timeout", struct.pack("<H", 0))
    return machine


def enter(machine, password: str) -> None:
    machine.wait_for_text("Enter Password")
    machine.type(password)
    machine.wait_for_text("*" * len(password))
    assert password not in machine.screen_text()
    machine.press("ret")


@pytest.mark.parametrize(("password", "restricted"), [("user", 1), ("admin", 0)])
def test_the_password_decides_whether_setup_and_the_boot_menu_open(locked, password, restricted):
    locked.add_driver("access_probe")
    locked.set_variable("Timeout", struct.pack("<H", 0xFFFF))
    locked.add_disk({disks.BOOT_LOADER: images.efi("boot_probe")})
    for key in ("delete", "f8"):
        locked.power_cycle()
        enter(locked, password)
        locked.wait_for_trace("access probe: waiting for a key")
        locked.press(key)
        if not restricted and key == "delete":
            locked.wait_for_trace(r"graphical setup: running")
            continue
        if not restricted:
            # The boot menu boots the item chosen from inside the setup.
            locked.wait_for_trace(r"graphical setup: boot device menu")
            locked.press("ret")
        assert locked.wait_for_trace(r"access probe: SystemAccess=(\d)")[1] == str(restricted)
        locked.wait_for_boot()
        if restricted:
            assert "access probe: setup was entered" not in locked.trace
            assert "graphical setup" not in locked.trace


def test_three_wrong_entries_never_boot(locked):
    locked.add_disk({disks.BOOT_LOADER: images.efi("boot_probe")})
    locked.power_on()
    for attempt in ("one", "two", "three"):
        enter(locked, attempt)
        locked.wait_for_text("Invalid Password")
        locked.press("ret")
    locked.type("admin\n")
    with pytest.raises(MachineError):
        locked.wait_for_trace("boot probe|POST flow", limit=3)
    assert "Invalid Password" in locked.screen_text()


def test_the_operating_system_cannot_read_the_passwords(locked):
    guest = linux.install(locked, "ls /sys/firmware/efi/efivars")
    locked.power_on()
    enter(locked, "admin")
    listing = guest.wait_for_output()
    assert "BootCurrent" in listing and "ZOVKRMSetup" not in listing and "SystemAccess" not in listing
