"""The Internet update over PPPoE, as a user does it from the flash utility: the account and the password typed on the
PPPoE panel, a session with the test network's PPPoE machine by PAP or by CHAP, the update server's index, and the
download onto the USB drive; a wrong password, and the right one after it. The password never reaches the debug
console."""

import re
import time
import uuid
from pathlib import Path

import pytest
from harness import images
from harness.network import PppoePeer, TestNetwork
from harness.profiles import open_tool_tab, still, wait_for_node
from harness.setup import enter_setup, wait_for_message_box

SERVER_FILES = images.BUILD_DIR / "firmware" / "server"
UPDATE_FILE = images.BUILD_DIR / "firmware" / "update.CAP"
SCREENSHOTS = images.BUILD_DIR / "machine-screens"
OFFERED_NAME = "TERNA4009.zip"  # The archive that the index names.
SAVED_NAME = "TERNA4009.CAP"  # The archive's entry, which the download leaves on the USB drive.
INDEX_REQUEST = "GET /pub/VELK/mb/idx/AM4/private/TERNA-K9Z0M-V.idx HTTP/1.1"

NETWORK_STACK = uuid.UUID("D1405D16-7AFC-4695-BB12-41459D3695A2")
METHOD_PAGE = 0xAB025 + 2048
NETWORK_PAGE = 0xAB032 + 2048
FLASH_PAGE = 0xAB000 + 2048
PANEL = r"graphical setup: network panel:(.*)$"
ACCOUNT = "velk-user"
PASSWORD = "Pw7#qZ-x"
# The peer refuses a password at once; even a silent peer ends the attempt within the bring-up's own bounds, some
# 36 s. The limit leaves room for a busy host.
REFUSAL_LIMIT = 60.0
DOWNLOAD_LIMIT = 600.0  # Both machines' processors are emulated.
# The progress box's bar at 1024 x 768: its middle row, and the colour of its fill.
BAR_LEFT, BAR_RIGHT, BAR_ROW = 225, 799, 446
ACCENT = (0x1C, 0xEC, 0xFE)

pytestmark = pytest.mark.skipif(not SERVER_FILES.exists(), reason="the update server's files are built with the board")


def panel(machine, limit: float = 180.0) -> list[str]:
    """The texts of the next network panel shown."""
    return re.findall(r'"([^"]*)"', machine.wait_for_trace(PANEL, limit)[1])


def screenshot_folder(name: str) -> Path:
    """Where a test leaves the pictures of what it saw, for a person to look at."""
    folder = SCREENSHOTS / name
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def shot(machine, folder: Path, name: str) -> None:
    still(machine)
    machine.screenshot().save(folder / f"{name}.png")


def open_network_page(machine) -> None:
    """From the setup's Tool tab into the flash utility, and there the Internet, chosen with two presses of Enter."""
    enter_setup(machine)
    open_tool_tab(machine)
    machine.press("ret")
    wait_for_node(machine, METHOD_PAGE)
    still(machine)
    machine.press("right", "ret", "ret")
    wait_for_node(machine, NETWORK_PAGE)
    assert panel(machine)[:1] == ["Network Connection"]
    still(machine)


def log_in(machine, password: str, screenshots: Path | None = None) -> None:
    """PPPoE, chosen with two presses of Enter; the account and the password typed, and OK."""
    machine.press("right", "ret", "ret")
    assert panel(machine)[:1] == ["PPPoE"]
    still(machine)
    machine.type(ACCOUNT)
    machine.press("down")
    machine.type(password)
    if screenshots:
        shot(machine, screenshots, "pppoe_panel")
    machine.press("down", "right", "ret")


def bar_fill(machine) -> int:
    """How many pixels of the progress bar's middle row have the accent colour."""
    screen = machine.screenshot().convert("RGB")
    return sum(1 for x in range(BAR_LEFT, BAR_RIGHT) if screen.getpixel((x, BAR_ROW)) == ACCENT)


def assert_no_password(machine, *passwords: str) -> None:
    """Neither a typed password nor its bytes as a frame's dump would show them."""
    trace = machine.trace
    for password in passwords:
        spelled = " ".join(f"{byte:02X}" for byte in password.encode())
        assert password not in trace and spelled not in trace.upper(), password


def serve(tmp_path: Path, auth: str) -> tuple[TestNetwork, PppoePeer]:
    """The update server's files on the test network, and the PPPoE machine that knows the account."""
    network = TestNetwork(tmp_path, served=SERVER_FILES)
    return network, PppoePeer(network, ACCOUNT, PASSWORD, auth)


@pytest.mark.parametrize("auth", ["pap", "chap"])
def test_the_update_is_downloaded_over_pppoe(machine, tmp_path, auth):
    machine.set_variable("NetworkStackVar", bytes([1]) + bytes(7), NETWORK_STACK)
    usb = machine.add_usb_drive({})
    screenshots = screenshot_folder(f"pppoe_{auth}")
    network, peer = serve(tmp_path, auth)
    with network, peer:
        peer.attach(machine)
        open_network_page(machine)
        log_in(machine, PASSWORD, screenshots)
        offered = panel(machine)
        assert offered[1:3] == ["Latest BIOS file:", OFFERED_NAME], offered
        assert network.requests() == [INDEX_REQUEST]
        shot(machine, screenshots, "download_panel")

        machine.press("ret")
        fills = set()

        def rising() -> bool:
            fills.add(bar_fill(machine))
            return len(fills - {0}) >= 2

        machine.wait_until(rising, "the progress bar moving", DOWNLOAD_LIMIT)
        machine.screenshot().save(screenshots / "progress.png")
        assert "Ver. 4009" in wait_for_message_box(machine, r"Do you really want to update BIOS\?")[1]
        shot(machine, screenshots, "confirmation")
        machine.press("right", "ret")  # No: the image stays where the download left it.
        wait_for_node(machine, FLASH_PAGE)
        assert_no_password(machine, PASSWORD)
    machine.power_off()
    assert usb.names() == [SAVED_NAME]
    assert usb.read(SAVED_NAME) == UPDATE_FILE.read_bytes()


@pytest.mark.parametrize("auth", ["pap", "chap"])
def test_a_wrong_password_fails_in_bounded_time_and_the_right_one_then_connects(machine, tmp_path, auth):
    machine.set_variable("NetworkStackVar", bytes([1]) + bytes(7), NETWORK_STACK)
    usb = machine.add_usb_drive({})
    screenshots = screenshot_folder(f"pppoe_refused_{auth}")
    network, peer = serve(tmp_path, auth)
    with network, peer:
        peer.attach(machine)
        open_network_page(machine)
        log_in(machine, PASSWORD[::-1])
        asked = time.monotonic()
        result = panel(machine, REFUSAL_LIMIT)
        assert result == ["Connection Failed.", "Please check your network connection and try again."]
        assert time.monotonic() - asked < REFUSAL_LIMIT
        shot(machine, screenshots, "result_panel")
        assert network.requests() == [] and "CopyFileToUSB" not in machine.trace
        assert usb.names() == []

        machine.press("ret")  # OK; the flash page's Internet button then has the focus.
        wait_for_node(machine, FLASH_PAGE)
        still(machine)
        machine.press("ret")
        wait_for_node(machine, NETWORK_PAGE)
        assert panel(machine)[:1] == ["Network Connection"]
        still(machine)
        log_in(machine, PASSWORD)
        assert panel(machine)[1:3] == ["Latest BIOS file:", OFFERED_NAME]
        assert network.requests() == [INDEX_REQUEST]
        assert_no_password(machine, PASSWORD, PASSWORD[::-1])
