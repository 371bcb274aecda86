"""F12 in the graphical setup: the screen goes as a BMP file, named by the date and time, to the USB drive that the
user picks; a drive that is missing, full or write-protected gives an error and no file that looks like a picture."""

import datetime
import io
import re

import pytest
from harness.profiles import PROFILE_PAGE, SCREENSHOT_CHOOSER, open_profile_page, open_tool_tab, saved_name, still, wait_for_node
from harness.setup import enter_setup, wait_for_focus, wait_for_message_box
from PIL import Image, ImageChops

SUCCEEDED = "Screen Capture Successfully"
FAILED = "Screen Capture Failed"
PICTURE_NAME = r"\d{12}\.BMP"
# The board's clock keeps the host's time; the name may be a little behind it.
CLOCK_SLACK = datetime.timedelta(minutes=5)


def name_time(name: str) -> datetime.datetime:
    return datetime.datetime.strptime(name[:12], "%y%m%d%H%M%S").replace(tzinfo=datetime.timezone.utc)


def capture(machine) -> tuple[str, str]:
    """F12 and Enter on the first drive of the chooser: the title and text of the box that answers."""
    machine.press("f12")
    wait_for_node(machine, SCREENSHOT_CHOOSER)
    still(machine)
    machine.press("ret")
    return wait_for_message_box(machine, f"{SUCCEEDED}|{FAILED}")


def test_f12_writes_the_screen_as_a_bmp_named_by_date_and_time(machine):
    stick = machine.add_usb_drive({})
    enter_setup(machine)
    open_tool_tab(machine)
    # A page on which nothing ticks, so that the picture before F12 is the picture taken.
    open_profile_page(machine)
    before = machine.screenshot().convert("RGB")

    title, text = capture(machine)
    assert title == SUCCEEDED
    name = saved_name(text)
    assert re.fullmatch(PICTURE_NAME, name)
    now = datetime.datetime.now(datetime.timezone.utc)
    assert now - CLOCK_SLACK <= name_time(name) <= now + CLOCK_SLACK
    assert stick.names() == [name]

    data = stick.read(name)
    assert data[:2] == b"BM" and len(data) == 1024 * 768 * 4 + 54
    picture = Image.open(io.BytesIO(data))
    assert picture.size == (1024, 768)
    assert ImageChops.difference(picture.convert("RGB"), before).getbbox() is None

    # The profile page under the chooser still has its drives.
    machine.press("ret")
    wait_for_node(machine, PROFILE_PAGE)
    machine.press("f2")
    still(machine)
    machine.type("after\n")
    assert wait_for_message_box(machine)[0] == "BIOS settings saved successfully!"
    assert sorted(stick.names()) == sorted([name, "after.REZ"])


def test_without_a_usb_drive_f12_reports_the_failure(machine):
    machine.add_disk({})
    enter_setup(machine)
    machine.press("f12")
    assert wait_for_message_box(machine)[0] == FAILED
    machine.press("ret")
    wait_for_focus(machine)


@pytest.mark.parametrize("drive", ["full", "write-protected"])
def test_a_drive_that_cannot_take_the_picture_gives_an_error_and_no_picture_file(machine, drive):
    if drive == "full":
        stick = machine.add_usb_drive({"FILLER.BIN": bytes(1 << 20)}, size_mib=4)
    else:
        stick = machine.add_usb_drive({"KEEP.TXT": b"kept"}, read_only=True)
    before = stick.names()
    enter_setup(machine)
    title, text = capture(machine)
    assert title == FAILED
    assert text in ("USB flash drive is out of resources.", "USB flash drive with NTFS format is not supported.")
    # Nothing was left behind, under the picture's name or any other.
    assert stick.names() == before
    machine.press("ret")
    wait_for_focus(machine)
