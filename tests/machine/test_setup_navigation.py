"""Entering the setup and moving through it as a user does: by the keys of the power-on, the arrows, Enter and Esc,
and by tablet clicks on tabs, rows and the back row; the help line, the clock and the hardware monitor meanwhile."""

import pytest
from harness import setup
from harness.machine import SCREEN_POLL_INTERVAL
from PIL import Image, ImageChops

START_TAB = 10004
# The tabs from Main to the right: their forms and where a pen finds their labels at 1024x768. My Favorites, left of
# Main, opens no page yet.
TABS = [
    (10004, (192, 98)),
    (10009, (266, 98)),
    (10010, (358, 98)),
    (10013, (455, 98)),
    (10015, (530, 98)),
    (10017, (589, 98)),
    (10018, (645, 98)),
]
# Each tab's sub-pages: the row's prompt, the page's form and the pages below it.
SUB_PAGES = {
    10004: [("Security", 10100, []), ("Asset Information", 10101, [])],
    10010: [
        ("Trusted Computing", 10120, []),
        ("Drive Security", 10121, []),  # Lists no drive: the board's drives take no password.
        ("Driver Health", 10123, []),
    ],
    10015: [
        ("Boot Configuration", 10110, []),
        ("Boot Option Priorities", 10111, [("Delete Boot Option", 10113, [])]),
        ("CSM (Compatibility Support Module)", 10114, []),
        ("Secure Boot", 10115, []),
    ],
}
# Rows of sub-pages for the pen, at 1024x768: the tab, then each row's middle and the page it opens.
CLICKED_ROWS = {
    10010: [((200, 131), 10120), ((200, 168), 10121), ((200, 205), 10123)],
    10015: [((200, 183), 10110), ((200, 220), 10111), ((200, 257), 10114), ((200, 294), 10115)],
}
BACK_ROW = (100, 127)
# Regions of the frame, as (left, top, right, bottom).
CLOCK_MINUTES = (128, 43, 170, 79)
PAGE_AREA = (0, 111, 837, 577)
MONITOR_PANEL = (844, 108, 1024, 688)
HELP_LINE = (50, 590, 827, 616)
# The line of the panel with "APU Freq" and "Ratio": the names above, the readings below.
APU_NAMES = (852, 180, 1016, 196)
APU_READINGS = (852, 196, 1016, 214)
BRIGHT = 90
LEAST_GAP = 4  # Pixels between a reading and the neighbour to its right.
MOST_DOWN_PRESSES = 20
STILL_SCREENS = 3  # A slide starts slowly: two alike screenshots may still catch it at its start.


def tab_position(form: int) -> tuple[int, int]:
    return dict(TABS)[form]


def region(screen: Image.Image, box) -> Image.Image:
    return screen.convert("RGB").crop(box)


def changed(before: Image.Image, after: Image.Image) -> bool:
    return ImageChops.difference(before, after).getbbox() is not None


def bright_columns(screen: Image.Image, box) -> list[int]:
    """The x of each column of the box that holds a pixel of text."""
    gray = region(screen, box).convert("L")
    width, height = gray.size
    pixels = gray.load()
    return [box[0] + x for x in range(width) if any(pixels[x, y] > BRIGHT for y in range(height))]


def wait_until_still(machine, box) -> Image.Image:
    """Until a slide has ended: the region shows the same in three screenshots a screen poll apart. Returns it."""
    seen = [region(machine.screenshot(), box)]

    def still():
        now = region(machine.screenshot(), box)
        seen[:] = [*seen[-(STILL_SCREENS - 1) :], now] if not changed(seen[-1], now) else [now]
        return len(seen) == STILL_SCREENS and now

    return machine.wait_until(still, "the page in its place", interval=SCREEN_POLL_INTERVAL)


def reopen_tab(machine, shown: int, tab: int) -> str:
    """From the shown tab, shows the tab afresh by way of its neighbour on the right. Returns the prompt of the row that
    takes the focus."""
    order = [form for form, _ in TABS]
    for form in order[order.index(shown) + 1 : order.index(tab) + 2]:
        machine.press("right")
        setup.wait_for_page(machine, form)
    machine.press("left")
    setup.wait_for_page(machine, tab)
    return setup.wait_for_focus(machine)[1]


def focus_row(machine, focused: str | None, prompt: str) -> None:
    """Down from the focus to the row with that prompt."""
    for _ in range(MOST_DOWN_PRESSES):
        if focused == prompt:
            return
        machine.press("down")
        focused = setup.wait_for_focus(machine)[1]
    pytest.fail(f"no row {prompt!r} below the focus")


def open_and_leave(machine, parent: int, focused: str | None, prompt: str, form: int, below) -> None:
    """Opens a sub-page by Enter on its row, then the pages below it, and goes back by Esc."""
    focus_row(machine, focused, prompt)
    machine.press("ret")
    shown = setup.wait_for_page(machine)[1]
    assert shown == form, f"{prompt!r} opened form {shown}"
    machine.screenshot().save(machine.folder / f"page_{form}.png")
    for inner in below:  # A sub-page gives its back row the focus, which tells no question.
        open_and_leave(machine, form, None, *inner)
    machine.press("esc")
    assert setup.wait_for_page(machine)[1] == parent


@pytest.mark.parametrize("key", ["delete", "f2", "dot"])
def test_each_setup_key_of_the_power_on_opens_the_start_tab(machine, key):
    assert setup.enter_setup(machine, key) == f"form {START_TAB}"
    machine.screenshot().save(machine.folder / "start_tab.png")


def test_keys_typed_while_a_page_slides_in_each_count(machine):
    setup.enter_setup(machine)
    machine.press("right", "right", "down")
    assert setup.wait_for_page(machine)[1] == 10009
    assert setup.wait_for_page(machine)[1] == 10010
    assert setup.wait_for_focus(machine, "Drive Security")


def test_every_tab_opens_by_the_arrows_and_by_the_pen(machine):
    setup.enter_setup(machine)
    order = [form for form, _ in TABS]
    for key, forms in (("right", order[1:]), ("left", order[-2::-1])):
        for form in forms:
            machine.press(key)
            assert setup.wait_for_page(machine)[1] == form
    for form, (x, y) in reversed(TABS):
        machine.click(x, y)
        assert setup.wait_for_page(machine)[1] == form
        machine.screenshot().save(machine.folder / f"tab_{form}.png")


def test_every_sub_page_opens_by_enter_and_closes_by_esc(machine):
    setup.enter_setup(machine)
    shown = START_TAB
    for tab, pages in SUB_PAGES.items():
        for page in pages:
            open_and_leave(machine, tab, reopen_tab(machine, shown, tab), *page)
            shown = tab


def test_sub_pages_open_by_a_click_on_their_row_and_close_by_one_on_the_back_row(machine):
    setup.enter_setup(machine)
    for tab, rows in CLICKED_ROWS.items():
        machine.click(*tab_position(tab))
        setup.wait_for_page(machine, tab)
        for (x, y), form in rows:
            # The pen meets what the screen shows, so the tab's page must have slid into its place first, and the row
            # shows the pen over it before the page that opens replaces it.
            machine.move_pointer(x, y)
            before = wait_until_still(machine, PAGE_AREA)
            machine.click(x, y)
            assert setup.wait_for_page(machine)[1] == form
            machine.wait_until(lambda: changed(before, region(machine.screenshot(), PAGE_AREA)), f"form {form} drawn")
            machine.screenshot().save(machine.folder / f"page_{form}.png")
            machine.click(*BACK_ROW)
            assert setup.wait_for_page(machine)[1] == tab


def test_the_help_line_follows_the_focus(machine):
    setup.enter_setup(machine)
    shown_help = []
    for step in range(2):
        before = region(machine.screenshot(), HELP_LINE)
        machine.press("down")
        _, _, help_text = setup.wait_for_focus(machine)
        assert help_text and help_text not in shown_help
        shown_help.append(help_text)
        machine.wait_until(lambda: changed(before, region(machine.screenshot(), HELP_LINE)), "the help on the screen")
        machine.screenshot().save(machine.folder / f"help_{step}.png")


def test_the_clock_and_the_hardware_monitor_tick_by_themselves(machine):
    setup.enter_setup(machine)
    first = machine.screenshot()
    for name, box in (("clock", CLOCK_MINUTES), ("hardware monitor", MONITOR_PANEL)):
        machine.wait_until(lambda: changed(region(first, box), region(machine.screenshot(), box)), f"the {name} ticking")
    machine.screenshot().save(machine.folder / "ticked.png")


def test_readings_that_share_a_monitor_line_stand_apart(machine):
    setup.enter_setup(machine)
    # Until the first round of readings, the panel shows "N/A".
    machine.wait_until(lambda: len(bright_columns(machine.screenshot(), APU_READINGS)) > 70, "the readings")
    screen = machine.screenshot()
    screen.save(machine.folder / "monitor.png")
    names = bright_columns(screen, APU_NAMES)
    # The right-hand name begins after the widest gap between the names' columns.
    gaps = [(after - before, after) for before, after in zip(names, names[1:])]
    right_cell = max(gaps)[1]
    left_reading = [x for x in bright_columns(screen, APU_READINGS) if x < right_cell]
    assert right_cell - max(left_reading) >= LEAST_GAP
