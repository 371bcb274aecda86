"""The graphical setup on the flash image: Del during the power-on opens it at its first page."""

import struct

from PIL import Image

FLOW_STARTS = "boot manager: first call of the POST flow"
RUNNING = r"graphical setup: running (\d+)x(\d+)"
FIRST_PAGE = r"graphical setup: first page: (.+)$"
FOREVER = 0xFFFF
BLACK = (0, 0, 0)
CURSOR_PIXELS = 32 * 32  # At most: the arrow's picture.


def black_pixels(screen: Image.Image) -> int:
    return dict((color, count) for count, color in screen.getcolors(1 << 24)).get(BLACK, 0)


def test_delete_opens_the_setup_at_its_first_page(machine):
    machine.set_variable("Timeout", struct.pack("<H", FOREVER))
    machine.power_on()
    machine.wait_for_trace(FLOW_STARTS)
    machine.press("delete")
    first = machine.wait_for_trace(FIRST_PAGE)[1]
    assert machine.wait_for_trace(RUNNING).groups() == ("1024", "768")

    def shown() -> bool:
        screen = machine.screenshot().convert("RGB")
        if screen.size != (1024, 768):
            return False
        if first == "backdrop":  # Without a tab to show, only the cursor lies on the black page.
            return black_pixels(screen) >= 1024 * 768 - CURSOR_PIXELS
        return black_pixels(screen) < 1024 * 768 // 2

    machine.wait_until(shown, f"the first page ({first}) on the screen")
    machine.screenshot().save(machine.folder / "first_page.png")
