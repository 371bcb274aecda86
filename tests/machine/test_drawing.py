"""The graphics libraries work in the firmware, and draw there what they draw on the simulated one."""

import subprocess

from PIL import Image, ImageChops

from harness import images
from tools.firmware_file import raw_section

SIZE = (480, 360)
BACKGROUND = (0x10, 0x18, 0x20)
ACCENT = (0x1C, 0xEC, 0xFE)
LINE_HEIGHT = 32


def test_text_and_png_look_the_same_in_both_places(machine):
    machine.remove_file(images.PRODUCT_FILE)
    machine.add_driver("drawing", sections=[raw_section((images.BUILD_DIR / "generated/sample_font.ttf").read_bytes())])
    machine.power_on()
    assert machine.wait_for_trace(r"drawing: (\w+)\s")[1] == "done"
    real = machine.screenshot().convert("RGB").crop((0, 0, *SIZE))

    assert [real.getpixel((x, 20)) for x in (380, 420, 460)] == [(255, 0, 0), (0, 255, 0), (0, 0, 255)]
    for line in range(9):
        top = 8 + line * LINE_HEIGHT
        colors = set(real.crop((0, top, 350, top + LINE_HEIGHT)).getdata())
        assert {BACKGROUND, ACCENT} <= colors and len(colors) > 30, f"line {line} is not anti-aliased text"

    subprocess.run([images.BUILD_DIR / "tests/drawing_tests"], check=True)
    simulated = Image.open(images.BUILD_DIR / "screens/sample.png").convert("RGB").crop((0, 0, *SIZE))
    assert ImageChops.difference(real, simulated).getbbox() is None
