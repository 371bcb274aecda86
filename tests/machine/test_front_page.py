"""The front page, reached from the Exit tab's "Go to Front Page": each of its five tiles does what it says, and the
order into which the user drags the tiles is kept in "FPLayoutOrder" once the setup saves."""

import os
import struct
from pathlib import Path
from uuid import UUID

import pytest
from harness import boot_options as bo
from harness import images, setup

LANGUAGES = ["en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]
EXIT_TAB = 10018
FRONT_PAGE = 256
BOOT_ORDER_PAGE = 65536
BOOT_NOW_PAGE = 16
SHOWS_NODE = r"graphical setup: shows the page of node (\d+)$"
LAYOUT_ORDER = ("FPLayoutOrder", UUID("4DB88A62-6721-47A0-9082-280B00323594"))
# The middles of the five places of tiles at 1024x768, from left to right.
PLACES = [(168 + 172 * place, 350) for place in range(5)]
DRAG_STEP = 30
LOADER = r"\probe.efi"
LOADER_FILE = "probe.efi"


def open_front_page(machine, language: str = "en-US") -> None:
    """From the Exit tab: the question that leaves the form, and Ok to leaving without saving."""
    setup.enter_setup(machine)
    for _ in range(10):
        machine.press("right")
        if setup.wait_for_page(machine)[1] == EXIT_TAB:
            break
    texts = setup.board_texts(language)
    setup.focus_question(machine, texts["GoToFrontPage"], "down", help_text=texts["GoToFrontPageHelp"])
    machine.press("ret")
    setup.wait_for_message_box(machine)
    machine.press("ret")
    machine.wait_for_trace(SHOWS_NODE.replace(r"(\d+)", str(FRONT_PAGE)))
    machine.wait_until(lambda: tile_drawn(machine, PLACES[-1]), "the front page's tiles")


def tile_drawn(machine, place) -> bool:
    """A tile is lighter than the dark screen around the row."""
    screen = machine.screenshot().convert("L")
    return screen.getpixel((place[0] - 60, place[1] + 80)) > screen.getpixel((place[0], 520))


@pytest.fixture
def disk(machine):
    """A disk with the boot probe as its one option, and as the shell on the top folder."""
    probe = images.efi("boot_probe")
    drive = machine.add_disk({"probe.efi": probe, "shell.efi": probe})
    machine.set_boot_option(1, bo.LoadOption("System", bo.path(drive.partition_node, bo.file_node(LOADER))))
    machine.set_boot_order(1)
    return drive


def shows_setup(machine) -> str:
    return f"form {setup.wait_for_page(machine)[1]}"


def shows_node(machine) -> str:
    return f"node {machine.wait_for_trace(SHOWS_NODE)[1]}"


def boots(machine) -> str:
    """The file that was started, without its folder."""
    return machine.wait_for_boot().file.lower().rsplit("\\", 1)[-1]


@pytest.mark.parametrize(
    "place, outcome, expected",
    [
        (0, shows_setup, "form 10004"),
        (1, boots, LOADER_FILE),
        (2, boots, "shell.efi"),
        (3, shows_node, f"node {BOOT_ORDER_PAGE}"),
        (4, shows_node, f"node {BOOT_NOW_PAGE}"),
    ],
    ids=["enter_setup", "continue", "shell", "boot_order", "boot_menu"],
)
def test_each_tile_does_what_it_says(machine, disk, place, outcome, expected):
    open_front_page(machine)
    machine.click(*PLACES[place])
    assert outcome(machine) == expected


def test_a_dragged_order_is_kept_after_a_save(machine):
    open_front_page(machine)
    machine.screenshot().save(machine.folder / "front_page.png")
    # Enter Setup, first in place, goes to the last place.
    (start_x, y), (end_x, _) = PLACES[0], PLACES[-1]
    machine.move_pointer(start_x, y)
    machine.set_button("left", True)
    for x in range(start_x, end_x + 2 * DRAG_STEP, DRAG_STEP):
        machine.move_pointer(x, y)
    machine.set_button("left", False)
    machine.wait_until(lambda: tile_drawn(machine, PLACES[-1]), "the tiles in their new order")
    machine.screenshot().save(machine.folder / "dragged.png")

    # The tile that now lies last enters the setup, which saves the order with the settings.
    machine.click(*PLACES[-1])
    setup.wait_for_page(machine)
    assert machine.variable(*LAYOUT_ORDER) is None
    machine.press("f10")
    setup.wait_for_message_box(machine, "Save & reset")
    machine.press("ret")
    machine.wait_for_trace(setup.FLOW_STARTS)
    assert machine.variable(*LAYOUT_ORDER) == struct.pack("<5H", 6, 7, 8, 9, 5)


@pytest.mark.parametrize("language", LANGUAGES)
def test_the_front_page_in_each_language(machine, language):
    """Saved to be looked at, also to $SETUP_SCREENS."""
    machine.set_variable("PlatformLang", language.encode() + b"\0")
    open_front_page(machine, language)
    folders = [machine.folder]
    if os.environ.get("SETUP_SCREENS"):
        folders.append(Path(os.environ["SETUP_SCREENS"]) / language)
    for folder in folders:
        folder.mkdir(parents=True, exist_ok=True)
        machine.screenshot().save(folder / "front_page.png")
