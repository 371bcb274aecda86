"""Booting from the graphical setup: the boot order edited on the Boot tab, the Boot tab's override list, and the boot
device menu that F8 opens during the power-on."""

import struct

import pytest
from harness import boot_options as bo
from harness import images, setup

LOADER = r"\probe.efi"
BOOT_TAB = 10015
MENU_SHOWN = r"graphical setup: boot device menu of (\d+) items"
SETUP_OPENED = setup.FIRST_PAGE
# At 1024x768: where the list of choices of the first place opens, and where the save shows its buttons.
CHOICES = (530, 175, 790, 245)
SAVE_BUTTONS = (400, 580, 800, 640)


@pytest.fixture
def systems(machine):
    """Two disks, each with the boot probe and an option of its own: "System 1" and "System 2", in that order."""
    disks = {number: machine.add_disk({"probe.efi": images.efi("boot_probe")}) for number in (1, 2)}

    def store(inactive=()) -> dict:
        for number, disk in disks.items():
            attributes = 0 if number in inactive else bo.ACTIVE
            file_path = bo.path(disk.partition_node, bo.file_node(LOADER))
            machine.set_boot_option(number, bo.LoadOption(f"System {number}", file_path, attributes=attributes))
        machine.set_boot_order(1, 2)
        return {number: disk.partition_guid for number, disk in disks.items()}

    return store


def booted(machine, partitions) -> int:
    boot = machine.wait_for_boot()
    assert partitions[boot.current] == boot.partition
    return boot.current


def press_and_see(machine, key: str, box: tuple[int, int, int, int], what: str) -> None:
    """Presses the key and waits until that part of the screen changes."""
    before = machine.screenshot().crop(box)
    machine.press(key)
    machine.wait_until(lambda: machine.screenshot().crop(box) != before, what)


def test_the_saved_boot_order_decides_what_boots(machine, systems):
    partitions = systems()
    setup.enter_setup(machine)
    setup.open_tab(machine, BOOT_TAB)
    setup.focus_question(machine, "Boot Option Priorities", "down", steps=12)
    machine.press("ret")
    setup.wait_for_focus(machine, "Boot Option #1")
    press_and_see(machine, "ret", CHOICES, "the choices of the first place")
    machine.screenshot().save(machine.folder / "choices.png")
    machine.press("down", "ret")
    press_and_see(machine, "f10", SAVE_BUTTONS, "the question whether to save")
    machine.screenshot().save(machine.folder / "save.png")
    assert machine.boot_order() == [1, 2], "nothing is written before the save"
    machine.press("ret")
    machine.wait_for_trace(setup.FLOW_STARTS)  # After the reset.
    assert machine.boot_order() == [2, 1]

    machine.power_off()
    machine.set_variable("Timeout", struct.pack("<H", 0))
    machine.power_on()
    assert booted(machine, partitions) == 2


@pytest.mark.parametrize("item", [1, 2])
def test_the_override_boots_its_device_and_keeps_the_order(machine, systems, item):
    partitions = systems()
    setup.enter_setup(machine)
    setup.open_tab(machine, BOOT_TAB)
    setup.focus_question(machine, f"System {item}", "down", steps=12)
    machine.press("ret")
    assert booted(machine, partitions) == item
    assert machine.boot_order() == [1, 2]


# Esc boots the first item that may be booted: never an inactive option, which the menu does not show.
@pytest.mark.parametrize(
    "keys, inactive, outcome",
    [
        (["down", "ret"], (), 2),
        (["esc"], (1,), 2),
        (["esc"], (), 1),
        (["down", "down", "ret"], (), "setup"),
    ],
)
def test_the_boot_device_menu_boots_the_choice_or_opens_the_setup(machine, systems, keys, inactive, outcome):
    partitions = systems(inactive)
    setup.hold_at_power_on(machine)
    machine.power_on()
    machine.wait_for_trace(setup.FLOW_STARTS)
    machine.press("f8")
    assert machine.wait_for_trace(MENU_SHOWN)[1] == "2"
    machine.wait_until(lambda: setup.drawn(machine.screenshot(), 1024, 768), "the menu on the screen")
    machine.screenshot().save(machine.folder / "boot_device_menu.png")
    machine.press(*keys)
    if outcome == "setup":
        assert machine.wait_for_trace(SETUP_OPENED)[1] == "form 10004"
        assert "boot probe" not in machine.trace
    else:
        assert booted(machine, partitions) == outcome
    # The power-on itself puts inactive options last; the menu changes nothing.
    assert machine.boot_order() == sorted([1, 2], key=lambda number: number in inactive)
