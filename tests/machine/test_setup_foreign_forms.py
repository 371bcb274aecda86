"""Other drivers' forms in the graphical setup: a stock driver's form set reached from the Advanced tab, and a driver
that shows its own forms through the form browser."""

import re
import uuid

from harness.setup import (
    FIRST_PAGE,
    RUNNING,
    drawn,
    enter_setup,
    wait_for_focus,
    wait_for_message_box,
    wait_for_page,
)

ADVANCED_TAB = 10010
TABS_TO_ADVANCED = [10009, ADVANCED_TAB]
# The Advanced tab's links below the first one, which has the focus, down to the iSCSI driver's form set.
ADVANCED_LINKS = ["Drive Security", "Driver Health", "OVMF Platform Configuration", "Secure Boot Configuration"]
ISCSI_PAGE = "iSCSI Configuration"
INITIATOR_NAME = "iqn.2026.test:card"
ISCSI_STORE = uuid.UUID("59324945-EC44-4C0D-B1CD-9DB139DF070C")
TABS = r"graphical setup: tabs of forms(.*)$"
# Where the pages are drawn: below the tabs, left of the hardware monitor and above the help line and the clock's tick.
PAGE_AREA = (0, 110, 836, 576)
# A dialog's animation runs longer than this between two of its frames.
REST_INTERVAL = 0.5


def press_and_see(machine, key: str) -> None:
    """Presses a key and waits until the page area has changed and come to rest, so that a dialog that opens takes the
    next key."""
    page = lambda: machine.screenshot().crop(PAGE_AREA).tobytes()  # noqa: E731
    before = page()
    machine.press(key)
    machine.wait_until(lambda: page() != before, f"an effect of {key}")
    seen = [None]

    def at_rest() -> bool:
        now = page()
        same, seen[0] = now == seen[0], now
        return same

    machine.wait_until(at_rest, f"the page at rest after {key}", interval=REST_INTERVAL)


def test_a_stock_drivers_form_set_is_reached_from_the_advanced_tab_and_keeps_a_saved_change(machine):
    enter_setup(machine)
    assert str(ADVANCED_TAB) in re.search(TABS, machine.trace, re.MULTILINE)[1].split()
    for tab in TABS_TO_ADVANCED:
        machine.press("right")
        wait_for_page(machine, tab)
    for prompt in ADVANCED_LINKS + [ISCSI_PAGE]:
        machine.press("down")
        wait_for_focus(machine, prompt)
    machine.press("ret")
    wait_for_page(machine)
    machine.press("down")
    wait_for_focus(machine, "iSCSI Initiator Name")

    # The focused box takes the typing at once; Enter commits it.
    machine.type(INITIATOR_NAME)
    press_and_see(machine, "ret")
    machine.screenshot().save(machine.folder / "initiator_name.png")
    press_and_see(machine, "f10")
    machine.screenshot().save(machine.folder / "save_and_reset.png")
    machine.press("ret")
    # The driver is handed the name by its question's callback and again by the save; it keeps it in a variable.
    machine.wait_for_trace("boot manager: started")
    assert machine.variable("I_NAME", ISCSI_STORE) == INITIATOR_NAME.encode() + b"\0"


def test_a_drivers_own_forms_are_shown_alone_with_the_graphical_message_box(machine):
    machine.add_driver("own_forms")
    machine.power_on()
    machine.wait_for_trace("own forms: showing")
    assert machine.wait_for_trace(TABS)[1].split() == ["1"]
    assert machine.wait_for_trace(FIRST_PAGE)[1] == "form 1"
    width, height = (int(n) for n in machine.wait_for_trace(RUNNING).groups())
    machine.wait_until(lambda: drawn(machine.screenshot(), width, height), "the driver's forms on the screen")
    machine.screenshot().save(machine.folder / "own_forms.png")

    machine.press("down")
    wait_for_focus(machine, "Check Link")
    machine.press("ret")
    assert wait_for_message_box(machine) == ("Network Card", "The link is up.")
    machine.screenshot().save(machine.folder / "link_check.png")
    machine.press("ret")
    assert machine.wait_for_trace(r"own forms: link check answered (.*)$")[1] == "Success 0"

    press_and_see(machine, "esc")
    machine.screenshot().save(machine.folder / "leave.png")
    machine.press("ret")
    assert machine.wait_for_trace(r"own forms: shown: (.*)$")[1] == "Success"
