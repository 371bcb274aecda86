"""The toolkit's loop follows the real keyboard and tablet, and shows the board's fonts and pictures."""

from harness import images

BLACK, WHITE, GREEN, BLUE = (0, 0, 0), (255, 255, 255), (0, 255, 0), (0, 0, 255)
YELLOW, WARNING_RED = (255, 255, 0), (255, 0, 55)
FIRST, SECOND = (110, 110), (310, 110)
CAPTION_LINE = (100, 400, 700, 445)


def test_the_screen_follows_keys_and_tablet(machine):
    def expect(colors):
        def shown():
            screen = machine.screenshot().convert("RGB")
            return all(screen.getpixel(at) == color for at, color in colors.items())

        machine.wait_until(shown, str(colors))

    machine.remove_file(images.PRODUCT_FILE)
    machine.add_driver("toolkit_screen")
    machine.power_on()
    machine.wait_for_trace("toolkit screen: running")
    expect({FIRST: GREEN, SECOND: BLUE})
    machine.press("tab")
    expect({FIRST: BLUE, SECOND: GREEN})
    machine.move_pointer(500, 300)
    expect({(504, 310): WHITE, (514, 303): BLACK})  # Inside the arrow, and where its picture is transparent.
    machine.click(150, 150)
    expect({FIRST: GREEN, SECOND: BLUE, (154, 160): WHITE, (164, 153): GREEN, (504, 310): BLACK})

    caption = list(machine.screenshot().convert("RGB").crop(CAPTION_LINE).getdata())
    assert caption.count(YELLOW) > 500 and caption.count(WARNING_RED) > 100
