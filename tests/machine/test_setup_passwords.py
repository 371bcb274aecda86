"""The passwords of the setup's Security page: set, changed and cleared in its dialog, then asked for by the machine."""

import pytest
from harness.setup import FIRST_PAGE, FLOW_STARTS, RUNNING, drawn, enter_setup, hold_at_power_on, wait_for_focus
from harness.setup import wait_for_page
from test_passwords import SETTINGS, TEXT_SCREEN, encoded

VARIABLE = "ZOVKRMSetup"
FIELD = 40  # Bytes of one stored password: the user's first, then the administrator's.
SECURITY_FORM = 10100
ACCENT = (28, 236, 254)  # The frame of the focused box or button.
ROWS_COLUMN = 600  # Crosses the boxes of the password dialog.
BOX_LEFT, BOX_RIGHT = 516, 784  # Inside the frames of the boxes.
OK_BUTTON = (520, 540)
OUT_OF_THE_WAY = (1010, 750)
ON_THE_BAND, BAND = (100, 500), (43, 44, 45)  # The band across the screen that holds the dialogs.


def stored(machine) -> tuple[bytes, bytes]:
    value = machine.variable(VARIABLE, SETTINGS) or bytes(2 * FIELD)
    return value[:FIELD], value[FIELD : 2 * FIELD]


def power_on_with(machine, user: str = "", admin: str = "") -> None:
    fields = b"".join(encoded(password) if password else bytes(FIELD) for password in (user, admin))
    machine.set_variable(VARIABLE, fields + TEXT_SCREEN, SETTINGS, attributes=3)
    hold_at_power_on(machine)
    machine.power_on()


def middle(machine):
    """Where the pages and dialogs lie, without the clock and the hardware monitor, which change by themselves."""
    return machine.screenshot().convert("RGB").crop((0, 240, 830, 690))


def press_for_new_screen(machine, key: str, shot: str) -> None:
    before = middle(machine)
    machine.press(key)
    machine.wait_until(lambda: middle(machine) != before, f"what {key} brings up")
    machine.screenshot().save(machine.folder / f"{shot}.png")


def focused_row(machine) -> int | None:
    """The top of the dialog's box that has the focus."""
    screen = machine.screenshot().convert("RGB")
    return next((y for y in range(280, 500) if screen.getpixel((ROWS_COLUMN, y)) == ACCENT), None)


def typed_width(machine, row: int) -> int:
    """How far the stars reach into the box whose frame starts at `row`."""
    screen = machine.screenshot().convert("RGB")
    inside = ((x, y) for x in range(BOX_LEFT, BOX_RIGHT) for y in range(row + 4, row + 24))
    return max((x for x, y in inside if min(screen.getpixel((x, y))) > 150), default=0)


def focus(machine) -> int | str | None:
    """The top of the focused box, or the focused button."""
    if machine.screenshot().convert("RGB").getpixel(OK_BUTTON) == ACCENT:
        return "Ok"
    return focused_row(machine)


def open_dialog(machine, question: str) -> int:
    """Opens the dialog of a question of the Security page from the first tab. Returns the number of its boxes."""
    machine.press("down")
    wait_for_focus(machine, "Security")
    machine.press("ret")
    wait_for_page(machine, SECURITY_FORM)
    for passed in ("Administrator Password", "User Password")[: 1 + (question == "User Password")]:
        machine.press("down")
        wait_for_focus(machine, passed)
    machine.press("ret")
    opened = machine.wait_for_trace(r"graphical setup: password dialog for question \d+, (.*)$")
    return 3 if opened[1] == "with the current password" else 2


def fill(machine, boxes: int, *entries: str, shot: str) -> None:
    """Types the entries into the first boxes of the dialog, then goes to Ok by Tab."""
    machine.move_pointer(*OUT_OF_THE_WAY)  # The arrow would cover the boxes' first stars.
    for at, entry in enumerate(entries):
        # Keys that come while the dialog opens are lost, so a box is typed into once it shows the focus.
        row = machine.wait_until(lambda: focused_row(machine), "a box of the dialog with the focus")
        # Keys can be lost on a busy host, so each is struck once the one before shows as a star, as a user would.
        for character in entry:
            shown = typed_width(machine, row)
            machine.type(character)
            machine.wait_until(lambda: typed_width(machine, row) > shown, "one more star in the box")
        if at + 1 < len(entries):
            machine.press("down")
            machine.wait_until(lambda: (focused_row(machine) or 0) > row, "the focus on the next box")
    machine.screenshot().save(machine.folder / f"{shot}.png")
    # A key struck again straight after itself can be lost, so each Tab waits for the focus to move.
    for _ in range(boxes):
        where = focus(machine)
        if where == "Ok":
            return
        machine.press("tab")
        machine.wait_until(lambda: focus(machine) not in (where, None), "the focus moving on")
    assert focus(machine) == "Ok"


def ok_and_answer(machine, outcome: str, shot: str) -> None:
    """Ok on the dialog, which tells `outcome`, and Ok on the message box that follows it."""
    press_for_new_screen(machine, "ret", shot)
    machine.wait_for_trace(f"graphical setup: password dialog: {outcome}$")
    machine.press("ret")


def save_and_reset(machine) -> None:
    machine.wait_until(lambda: machine.screenshot().convert("RGB").getpixel(ON_THE_BAND) != BAND, "the dialog closed")
    press_for_new_screen(machine, "f10", "save_and_reset")
    machine.press("ret")
    machine.wait_for_trace("boot manager: started")


def give(machine, password: str) -> None:
    """Types the password into the text prompt once it asks for one, rather than refusing the one before."""
    machine.wait_until(
        lambda: "Enter Password" in (text := machine.screen_text()) and "Invalid Password" not in text,
        "the password prompt",
    )
    machine.screenshot().save(machine.folder / "prompt.png")
    machine.type(password + "\n")


def refused_then_accepted(machine, wrong: str, right: str) -> None:
    """The prompt turns the wrong password away and takes the right one, typed in another case."""
    give(machine, wrong)
    machine.wait_for_text("Invalid Password")
    machine.screenshot().save(machine.folder / "refused.png")
    machine.press("ret")
    give(machine, right.swapcase())


def setup_opens(machine, password: str = "") -> None:
    """Del, in the POST flow of a machine that is on, brings the setup's first page, after the password if given."""
    machine.wait_for_trace(FLOW_STARTS)
    machine.press("delete")
    if password:
        give(machine, password)
    machine.wait_for_trace(FIRST_PAGE)
    width, height = (int(n) for n in machine.wait_for_trace(RUNNING).groups())
    machine.wait_until(lambda: drawn(machine.screenshot(), width, height), "the setup on the screen")


@pytest.mark.parametrize(
    ("question", "field", "asked"),
    [("User Password", 0, "at power-on"), ("Administrator Password", 1, "on entering setup")],
)
def test_a_new_password_is_asked_for_after_the_save(machine, question, field, asked):
    enter_setup(machine)
    boxes = open_dialog(machine, question)
    assert boxes == 2, "without a password there is no current one to give"
    fill(machine, boxes, "Sesame", "Sesame", shot="new_password")
    machine.press("ret")
    machine.wait_for_trace("graphical setup: password dialog: stored$")
    assert wait_for_focus(machine)[1] == question, "the focus is back on the question"
    assert stored(machine) == (bytes(FIELD), bytes(FIELD)), "nothing is stored before the save"
    save_and_reset(machine)
    assert stored(machine)[field] == encoded("Sesame")
    assert stored(machine)[1 - field] == bytes(FIELD)

    if asked == "at power-on":
        refused_then_accepted(machine, "Sesam", "Sesame")
    machine.wait_for_trace(FLOW_STARTS)
    machine.press("delete")
    if asked == "on entering setup":
        refused_then_accepted(machine, "Sesam", "Sesame")
    machine.wait_for_trace(FIRST_PAGE)
    assert "sesam" not in machine.trace.lower()


def test_a_password_is_changed_only_with_the_current_one(machine):
    power_on_with(machine, user="Marble")
    give(machine, "Marble")
    setup_opens(machine)
    boxes = open_dialog(machine, "User Password")
    assert boxes == 3
    fill(machine, boxes, "Granite", "Basalt", "Basalt", shot="wrong_current")
    ok_and_answer(machine, "wrong current password", "invalid_current_password")
    machine.wait_for_trace("graphical setup: password dialog for question .*, with the current password")
    fill(machine, boxes, "Marble", "Basalt", "Basalt", shot="right_current")
    machine.press("ret")
    machine.wait_for_trace("graphical setup: password dialog: stored$")
    save_and_reset(machine)
    assert stored(machine) == (encoded("Basalt"), bytes(FIELD))

    refused_then_accepted(machine, "Marble", "Basalt")
    machine.wait_for_trace(FLOW_STARTS)
    assert not any(word in machine.trace.lower() for word in ("marble", "basalt", "granite"))


def test_a_password_is_cleared_by_leaving_the_new_one_empty(machine):
    power_on_with(machine, admin="Quartz")
    setup_opens(machine, "Quartz")
    boxes = open_dialog(machine, "Administrator Password")
    fill(machine, boxes, "Quartz", shot="current_only")
    ok_and_answer(machine, "clear requested", "clear_old_password")
    save_and_reset(machine)
    assert stored(machine) == (bytes(FIELD), bytes(FIELD))

    setup_opens(machine)  # No password is asked for on the way.
    assert "quartz" not in machine.trace.lower()
