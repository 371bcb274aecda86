"""Pages opened again, as a user goes into a sub-page and back: the page comes back with the focus on the row that was
left, and its rows show what the settings hold now."""

from harness import boot_options as bo
from harness import images, setup
from harness.machine import SCREEN_POLL_INTERVAL

MAIN_TAB = 10004
SECURITY_PAGE = 10100
BOOT_TAB = 10015
ORDER_PAGE = 10111
LOADER = r"\probe.efi"
# At 1024x768: where the list of choices of the first place opens.
CHOICES = (530, 175, 790, 245)
# The value of the first place of the boot order, and the values of both places.
FIRST_PLACE = (530, 144, 790, 170)
PLACES = (530, 140, 790, 225)


def still(machine, box):
    """The screen once two screenshots in a row show that part of it alike."""
    seen = [machine.screenshot()]

    def settled():
        seen[:] = [seen[-1], machine.screenshot()]
        return seen[-1].crop(box) == seen[-2].crop(box) and seen[-1]

    return machine.wait_until(settled, "the screen at rest", interval=SCREEN_POLL_INTERVAL)


def test_a_page_opened_again_gives_the_focus_back_to_the_row_left(machine):
    setup.enter_setup(machine)
    setup.focus_question(machine, "Security", "down", steps=12)
    for turn in range(2):
        machine.press("ret")
        setup.wait_for_page(machine, SECURITY_PAGE)
        machine.press("esc")
        setup.wait_for_page(machine, MAIN_TAB)
        assert setup.wait_for_focus(machine)[1] == "Security", f"turn {turn}"
    machine.screenshot().save(machine.folder / "main_again.png")


def test_a_page_opened_again_shows_the_order_chosen_on_it_before(machine):
    for number in (1, 2):
        disk = machine.add_disk({"probe.efi": images.efi("boot_probe")})
        file_path = bo.path(disk.partition_node, bo.file_node(LOADER))
        machine.set_boot_option(number, bo.LoadOption(f"System {number}", file_path))
    machine.set_boot_order(1, 2)
    setup.enter_setup(machine)
    setup.open_tab(machine, BOOT_TAB)
    setup.focus_question(machine, "Boot Option Priorities", "down", steps=12)
    machine.press("ret")
    setup.wait_for_page(machine, ORDER_PAGE)
    setup.wait_for_focus(machine, "Boot Option #1")
    before = still(machine, PLACES)

    # System 2 takes the first place, System 1 the second; nothing is saved.
    machine.press("ret")
    machine.wait_until(lambda: machine.screenshot().crop(CHOICES) != before.crop(CHOICES), "the choices")
    opened = still(machine, PLACES)
    machine.press("down", "ret")
    machine.wait_until(
        lambda: all(machine.screenshot().crop(box) != opened.crop(box) for box in (FIRST_PLACE, CHOICES)), "the choice"
    )
    chosen = still(machine, PLACES)
    assert chosen.crop(FIRST_PLACE) != before.crop(FIRST_PLACE)
    chosen.save(machine.folder / "order_chosen.png")

    machine.press("esc")
    setup.wait_for_page(machine, BOOT_TAB)
    assert setup.wait_for_focus(machine)[1] == "Boot Option Priorities"
    machine.press("ret")
    setup.wait_for_page(machine, ORDER_PAGE)
    assert setup.wait_for_focus(machine)[1] == "Boot Option #1"
    machine.wait_until(lambda: machine.screenshot().crop(PLACES) == chosen.crop(PLACES), "the chosen order shown again")
    machine.screenshot().save(machine.folder / "order_again.png")
    assert machine.boot_order() == [1, 2]
