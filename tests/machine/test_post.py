"""The power-on flow on the flash image: the timeout, the hot keys, and which option is booted."""

import struct
import time

import pytest
from harness import boot_options as bo
from harness import images
from harness.machine import MachineError

LOADER = r"\probe.efi"
FLOW_STARTS = "boot manager: first call of the POST flow"
SCAN_F5 = 0x0F
FOREVER = 0xFFFF


def u16(value: int) -> bytes:
    return struct.pack("<H", value)


@pytest.fixture
def add_option(machine):
    """Stores short-form options for a disk that has no default loader, so that the board adds no option of its own."""
    disk = machine.add_disk({"probe.efi": images.efi("boot_probe")})
    machine.set_variable("Timeout", u16(0))

    def add(number: int, data: bytes = b"", file: str = LOADER, attributes: int = bo.ACTIVE) -> bo.LoadOption:
        option = bo.LoadOption(f"System {number}", bo.path(disk.partition_node, bo.file_node(file)), data, attributes)
        machine.set_boot_option(number, option)
        return option

    return add


def test_boot_next_comes_first_and_once_then_the_active_options_in_order(machine, add_option):
    add_option(1)
    add_option(2, b"fail")
    add_option(3, attributes=0)
    add_option(4, b"return")
    machine.set_boot_order(2, 3, 1, 4)
    machine.set_variable("BootNext", u16(4))
    machine.power_on()
    assert [machine.wait_for_boot().current for _ in range(3)] == [4, 2, 1]
    assert machine.variable("BootNext") is None

    machine.power_cycle()
    assert [machine.wait_for_boot().current for _ in range(2)] == [2, 1]


def test_broken_first_option_falls_through_to_a_short_form_that_gets_its_data(machine, add_option):
    add_option(1, file=r"\gone.efi")
    add_option(2, b"root=/dev/sda2\0\xff")
    machine.set_boot_order(1, 2)
    machine.power_on()
    boot = machine.wait_for_boot()
    assert (boot.current, boot.file, boot.options) == (2, LOADER, b"root=/dev/sda2\0\xff")


def test_endless_timeout_waits_for_the_hot_key_of_an_option(machine, add_option):
    machine.set_variable("Key0000", bo.key_option(1, add_option(1), character="a"))
    machine.set_variable("Key0001", bo.key_option(2, add_option(2), scan_code=SCAN_F5))
    machine.set_boot_order(1, 2)
    machine.set_variable("Timeout", u16(FOREVER))
    machine.power_on()
    machine.wait_for_trace(FLOW_STARTS)
    with pytest.raises(MachineError, match="boot probe"):
        machine.wait_for_trace("boot probe", limit=12)  # Longer than the default timeout.
    machine.press("f5")
    assert machine.wait_for_boot().current == 2


@pytest.mark.parametrize("stored, seconds", [(None, 10), (0, 0)])
def test_timeout(machine, add_option, stored, seconds):
    add_option(1)
    if stored is None:
        machine.delete_variable("Timeout")
    machine.power_on()
    machine.wait_for_trace(FLOW_STARTS)
    start = time.monotonic()
    machine.wait_for_boot()
    waited = time.monotonic() - start
    assert waited > 8 if seconds else waited < 8
    assert machine.variable("Timeout") == u16(seconds)


def test_retrying_flow_says_that_there_is_no_option_after_each_key(machine):
    message = "No option to boot to."
    machine.add_driver("keep_retrying")
    machine.power_on()
    machine.wait_for_text(message)
    machine.press("spc")
    machine.wait_until(lambda: machine.screen_text().count(message) == 2, "the message again")
