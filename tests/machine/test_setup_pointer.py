"""Tablet clicks on the rows of a setup page: the clicked row takes the keys that follow, and a link opens its page."""

from PIL import ImageChops

from harness.setup import enter_setup, wait_for_focus, wait_for_page

# Where the Main tab puts its rows at 1024x768: the prompts, and the space below the language's box, beside the
# ticking clock.
LANGUAGE_PROMPT = (75, 343)
SECURITY_PROMPT = (47, 547)
BELOW_LANGUAGE_BOX = (640, 372, 788, 500)
LANGUAGE_BOX = (532, 326, 788, 352)
SECURITY_PAGE = 10100


def test_a_clicked_row_takes_the_keys_and_a_clicked_link_opens_its_page(machine):
    enter_setup(machine)
    machine.press("down")
    wait_for_focus(machine, "Security")
    closed = machine.screenshot().crop(BELOW_LANGUAGE_BOX)

    # Enter opens the drop-down of the clicked row, not the link that had the focus.
    machine.click(*LANGUAGE_PROMPT)
    wait_for_focus(machine, "System Language")
    machine.press("ret")
    machine.wait_until(
        lambda: ImageChops.difference(closed, machine.screenshot().crop(BELOW_LANGUAGE_BOX)).getbbox(),
        "the language list below its box",
    )
    machine.screenshot().save(machine.folder / "language_list.png")
    machine.press("esc")
    machine.wait_until(
        lambda: not ImageChops.difference(closed, machine.screenshot().crop(BELOW_LANGUAGE_BOX)).getbbox(),
        "the language list closed",
    )
    assert "shows page" not in machine.trace.split('focus on question 9 "System Language"')[-1]

    box = machine.screenshot().crop(LANGUAGE_BOX)
    machine.click(*SECURITY_PROMPT)
    assert wait_for_page(machine) == (4, SECURITY_PAGE)
    machine.wait_until(
        lambda: ImageChops.difference(box, machine.screenshot().crop(LANGUAGE_BOX)).getbbox(), "the page of the link"
    )
    machine.screenshot().save(machine.folder / "security_page.png")
