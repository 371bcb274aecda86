"""The easy page: F7 between it and the advanced frame, the "Setup" byte that opens it first, what it shows of the
board, and its boot priority list, which the user drags into the order that the machine then boots."""

import os
import re
import struct
from pathlib import Path
from uuid import UUID

import pytest
from harness import boot_options as bo
from harness import images, setup

SETUP_GUID = UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
START_IN_EASY_MODE = 437
EASY_SHOWN = r"graphical setup: easy page shown$"
ADVANCED_SHOWN = r"graphical setup: advanced mode shown$"
LINE = r'graphical setup: easy page line "(.*)"$'
READINGS = r"graphical setup: easy page readings: (.*), (.*), (.*); (\d+) temperature samples$"
FIRST_TAB = 10004
HEADER = "TERNA K9Z0M-V    BIOS Ver. 4008"
LOADER = r"\probe.efi"
# At 1024 x 768: the middles of the first two entries of the boot priority list.
FIRST_ENTRY = (870, 406)
SECOND_ENTRY = (870, 452)
DRAG_STEPS = 8
SAVE_BUTTONS = (400, 580, 800, 640)
LANGUAGES = ["en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]
# The board hides the 1024 x 600 mode that the adapter lists first unless this variable names other modes to hide.
HIDDEN_MODES = ("HiddenDisplayModes", UUID("A17E5D38-9C06-4B72-8F4D-E2B3906C51A8"))
NO_SUCH_MODE = struct.pack("<HH", 1, 1)
# At 1024 x 768: the boot priority's "Switch all" button, and the tuning dial, which the boot list then covers.
SWITCH_ALL = (965, 328)
DIAL = (776, 138, 976, 270)


def start_in_easy_mode(machine) -> None:
    """The factory stores "Setup" at the first power-on; the byte is set in what it stored."""
    setup.hold_at_power_on(machine)
    machine.power_on()
    machine.wait_for_trace(setup.FLOW_STARTS)
    machine.power_off()
    stored = bytearray(machine.variable("Setup", SETUP_GUID))
    stored[START_IN_EASY_MODE] = 1
    machine.set_variable("Setup", bytes(stored), SETUP_GUID)


def enter_easy_page(machine) -> None:
    """The easy page comes up over the frame's first tab before the setup runs."""
    start_in_easy_mode(machine)
    setup.enter_setup(machine)
    assert re.search(EASY_SHOWN, machine.trace, re.MULTILINE)


def lines(machine) -> list[str]:
    return re.findall(LINE, machine.trace, re.MULTILINE)


def test_f7_switches_between_the_advanced_mode_and_the_easy_page(machine):
    assert setup.enter_setup(machine) == f"form {FIRST_TAB}"
    assert "easy page shown" not in machine.trace
    for shown in (EASY_SHOWN, ADVANCED_SHOWN, EASY_SHOWN):
        machine.press("f7")
        machine.wait_for_trace(shown)
    machine.screenshot().save(machine.folder / "easy_page.png")


def test_the_setup_byte_opens_the_easy_page_with_the_board_drives_memory_and_fans(machine):
    machine.add_disk({"probe.efi": images.efi("boot_probe")})
    enter_easy_page(machine)
    shown = lines(machine)
    assert shown[0] == HEADER
    assert any(line.startswith("DIMM_A1: ") and "N/A" not in line for line in shown)
    # The memory line agrees with the slots.
    assert "Memory: 16384 MB (DDR4 3200MHz)" in shown, shown
    # The 64 MiB disk is too small to show in tenths of a gigabyte.
    assert any(re.fullmatch(r"SATA6G_\d: QEMU HARDDISK \(67MB\)", line) for line in shown), shown
    # The history gains a sample with each round of readings, and the fans report their speeds.
    first = machine.wait_for_trace(READINGS)
    second = machine.wait_for_trace(READINGS)
    assert int(second[4]) > int(first[4])
    assert re.fullmatch(r"\d+ RPM", second[2]) and re.fullmatch(r"\d+ RPM", second[3]), second.groups()
    machine.screenshot().save(machine.folder / "easy_page.png")


@pytest.fixture
def systems(machine):
    """Two disks with the boot probe, booted as "System 1" then "System 2"."""
    disks = {number: machine.add_disk({"probe.efi": images.efi("boot_probe")}) for number in (1, 2)}
    for number, disk in disks.items():
        file_path = bo.path(disk.partition_node, bo.file_node(LOADER))
        machine.set_boot_option(number, bo.LoadOption(f"System {number}", file_path, attributes=bo.ACTIVE))
    machine.set_boot_order(1, 2)
    return {number: disk.partition_guid for number, disk in disks.items()}


def drag(machine, start: tuple[int, int], end: tuple[int, int]) -> None:
    machine.move_pointer(*start)
    machine.set_button("left", True)
    for step in range(1, DRAG_STEPS + 1):
        machine.move_pointer(start[0] + (end[0] - start[0]) * step // DRAG_STEPS,
                             start[1] + (end[1] - start[1]) * step // DRAG_STEPS)
    machine.set_button("left", False)


def test_a_dragged_boot_entry_saved_with_f10_changes_what_boots(machine, systems):
    enter_easy_page(machine)
    before = machine.screenshot()
    drag(machine, FIRST_ENTRY, (SECOND_ENTRY[0], SECOND_ENTRY[1] + 20))
    machine.wait_until(lambda: machine.screenshot().crop((740, 380, 1020, 480)) != before.crop((740, 380, 1020, 480)),
                       "the entries in their new order")
    machine.screenshot().save(machine.folder / "dragged.png")
    assert machine.boot_order() == [1, 2], "nothing is written before the save"
    machine.press("f10")
    machine.wait_until(lambda: machine.screenshot().crop(SAVE_BUTTONS) != before.crop(SAVE_BUTTONS),
                       "the question whether to save")
    machine.press("ret")
    machine.wait_for_trace(setup.FLOW_STARTS)  # After the reset.
    assert machine.boot_order() == [2, 1]

    machine.power_off()
    machine.set_variable("Timeout", struct.pack("<H", 0))
    machine.power_on()
    boot = machine.wait_for_boot()
    assert boot.current == 2 and boot.partition == systems[2]


def save(machine, name: str) -> None:
    """Into the test's folder, and to $SETUP_SCREENS when that is set."""
    folders = [machine.folder] + ([Path(os.environ["SETUP_SCREENS"])] if os.environ.get("SETUP_SCREENS") else [])
    for folder in folders:
        folder.mkdir(parents=True, exist_ok=True)
        machine.screenshot().save(folder / f"{name}.png")


@pytest.mark.parametrize("language, small", [(language, False) for language in LANGUAGES] + [("en-US", True)])
def test_the_easy_page_in_each_language(machine, systems, language, small):
    machine.set_variable("PlatformLang", language.encode() + b"\0")
    if small:
        machine.set_variable(HIDDEN_MODES[0], NO_SUCH_MODE, HIDDEN_MODES[1])
    enter_easy_page(machine)
    machine.wait_for_trace(READINGS)
    width, height = machine.screenshot().size
    assert (width, height) == ((1024, 600) if small else (1024, 768))
    name = f"easy_{language}" + ("_1024x600" if small else "")
    save(machine, name)

    scale = height / 768
    dial = tuple(round(edge * (scale if i % 2 else 1)) for i, edge in enumerate(DIAL))
    before = machine.screenshot().crop(dial)
    machine.click(SWITCH_ALL[0], round(SWITCH_ALL[1] * scale))
    machine.wait_until(lambda: machine.screenshot().crop(dial) != before, "the boot list over the whole column")
    machine.wait_for_trace(READINGS)
    save(machine, f"{name}_switch_all")
