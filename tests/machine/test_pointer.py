"""The board's pointer driver follows the real tablet, in the graphics mode that the setup will choose."""

import re

import pytest

from harness import display, images

NONE, SECONDARY, RELEASED, PRIMARY, WHEEL_UP, WHEEL_DOWN = 0, 1, 4, 6, 7, 10


@pytest.mark.parametrize("hidden, height", [(None, 768), ((1024, 768), 600)])
def test_the_pointer_follows_the_tablet(machine, hidden, height):
    def expect(x, y, *codes):
        for code in codes:
            seen = machine.wait_for_trace(r"pointer probe: at (\d+),(\d+) code (\d+)\s").groups()
            assert tuple(map(int, seen)) == (x, y, code)

    machine.remove_file(images.PRODUCT_FILE)
    machine.add_driver("pointer_probe")
    if hidden:
        display.hide_modes(machine, hidden)
    machine.power_on()
    expect(512, height // 2, NONE)
    assert re.findall(r"pointer probe: mode 1024x(\d+)", machine.trace) == [str(height)]
    assert machine.screenshot().size == (1024, height)

    for corner in (0, 0), (1023, height - 1):
        machine.move_pointer(*corner)
        expect(*corner, NONE)
    machine.click(100, 200)
    expect(100, 200, NONE, PRIMARY, RELEASED, NONE)
    machine.click(300, 50, "right")
    expect(300, 50, NONE, SECONDARY, RELEASED, NONE)

    machine.set_button("left", True)
    expect(300, 50, PRIMARY)
    machine.move_pointer(400, 60)
    machine.set_button("left", False)
    expect(400, 60, PRIMARY, RELEASED, NONE)

    for wheel in "wheel-up", "wheel-up", "wheel-down":
        machine.set_button(wheel, True)
        machine.set_button(wheel, False)
        expect(400, 60, WHEEL_UP if wheel == "wheel-up" else WHEEL_DOWN, NONE)
