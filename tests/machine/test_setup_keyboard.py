"""The board's keyboard on the screen: a click into an edit box offers it, clicks on its keys type into the box, and
what was typed is saved as if typed on the real keyboard."""

import uuid

from harness import setup
from PIL import ImageChops

ASSET_FORM = 10101
BOARD_SETUP = uuid.UUID("2F6C81D9-4E07-4B3A-9C52-A87D13E0B6F4")
SHOWN = r"on-screen keyboard: layout (\d) at (\d+),(\d+), (\d+)x(\d+)"
# The Asset Tag's box at 1024x768.
ASSET_TAG_BOX = (532, 144, 788, 168)
PAGE_AREA = (0, 110, 830, 580)
# The board's keyboard lays its keys on a grid of half keys, four pixels apart; its full layout has these rows.
HALF_KEY, GAP, ROW_PITCH = 22, 4, 44
ROWS = [("1234567890\b", 0), ("QWERTYUIOP", 1), ("ASDFGHJKL\r", 2), ("ZXCVBNM", 3), (" ", 6)]
WIDE_KEYS = {"\b": 4, "\r": 4, " ": 12}


def key_middle(keyboard: tuple[int, int], character: str) -> tuple[int, int]:
    for row, (keys, first_column) in enumerate(ROWS):
        if character in keys:
            column = first_column + 2 * keys.index(character)
            width = WIDE_KEYS.get(character, 2) * HALF_KEY - GAP
            return (keyboard[0] + GAP + column * HALF_KEY + width // 2, keyboard[1] + GAP + row * ROW_PITCH + 20)
    raise ValueError(character)


def test_a_clicked_edit_box_offers_the_keyboard_and_it_types(machine):
    setup.enter_setup(machine)
    setup.focus_question(machine, "Asset Information", "down", steps=12)
    machine.press("ret")
    setup.wait_for_page(machine, ASSET_FORM)
    setup.wait_until_still(machine, PAGE_AREA)
    box = ASSET_TAG_BOX
    machine.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    layout, *place = (int(n) for n in machine.wait_for_trace(SHOWN).groups())
    assert layout == 3, "every key for a text"
    keyboard = (place[0], place[1])
    machine.wait_until(lambda: machine.screenshot().getpixel(key_middle(keyboard, "Q")) != (0, 0, 0), "the keyboard")
    machine.screenshot().save(machine.folder / "keyboard.png")

    for character in "LAB 7":
        before = machine.screenshot().crop(box)
        machine.click(*key_middle(keyboard, character))
        # A space at the end of the text shows only with the character after it.
        if character != " ":
            machine.wait_until(
                lambda: ImageChops.difference(before, machine.screenshot().crop(box)).getbbox(), repr(character)
            )
    machine.screenshot().save(machine.folder / "typed.png")
    machine.click(*key_middle(keyboard, "\r"))

    machine.press("f10")
    setup.wait_for_message_box(machine, "Save & reset")
    machine.press("ret")
    machine.wait_for_trace(setup.FLOW_STARTS)
    assert machine.variable("BoardSetup", BOARD_SETUP)[:12] == "LAB 7".encode("utf-16-le") + bytes(2)
