"""The graphical setup on the flash image: Del during the power-on opens it at its first page."""

import struct

from PIL import Image

FLOW_STARTS = "boot manager: first call of the POST flow"
RUNNING = r"graphical setup: running (\d+)x(\d+)"
FOREVER = 0xFFFF
BLACK = (0, 0, 0)
CURSOR_PIXELS = 32 * 32  # At most: the arrow's picture.


def test_delete_opens_the_setup_at_its_first_page(machine):
    machine.set_variable("Timeout", struct.pack("<H", FOREVER))
    machine.power_on()
    machine.wait_for_trace(FLOW_STARTS)
    machine.press("delete")
    assert machine.wait_for_trace(RUNNING).groups() == ("1024", "768")

    def first_page() -> Image.Image | None:
        screen = machine.screenshot().convert("RGB")
        # Only the cursor lies on the page.
        black = dict((color, count) for count, color in screen.getcolors(1 << 24)).get(BLACK, 0)
        return screen if screen.size == (1024, 768) and black >= 1024 * 768 - CURSOR_PIXELS else None

    machine.wait_until(first_page, "the first page on the screen")
    machine.screenshot().save(machine.folder / "first_page.png")
    assert "graphical setup: the setup data cannot be prepared" not in machine.trace
