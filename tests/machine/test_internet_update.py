"""The Internet update on the virtual board, against the test network's servers: by DHCP and by fixed addresses the
index is fetched, the newest image offered, downloaded with a rising percentage and saved on the USB drive, and by
DHCP flashed; the network stack is switched on first when it is off; an index of the running version is up to date;
each failure of the link, the name server, the web server or the archive ends in its result panel with no file saved
and no flash started; and a tampered image is refused before any of its code runs."""

import re
import shutil
import uuid
import zlib
from pathlib import Path

import pytest
from harness import images
from harness.network import SERVER, TestNetwork
from harness.profiles import open_tool_tab, still, wait_for_node
from harness.setup import FLOW_STARTS, enter_setup, wait_for_message_box
from tools.update_server import index_text, zip_archive

SERVER_TREE = images.BUILD_DIR / "firmware" / "server"
UPDATE_FILE = images.BUILD_DIR / "firmware" / "update.CAP"
UPDATE_HEADER_SIZE = 160  # What precedes the firmware image in the update file.
INDEX = "pub/VELK/mb/idx/AM4/private/TERNA-K9Z0M-V.idx"
INDEX_REQUEST = f"GET /{INDEX} HTTP/1.1"
ARCHIVE_FOLDER = "pub/VELK/mb/rom"
ARCHIVE = f"{ARCHIVE_FOLDER}/TERNA4009.zip"
SAVED_IMAGE = "TERNA4009.CAP"  # The archive's entry, as the board saves it on the USB drive.
NEWEST = ("4009", "06/21/2018")

NETWORK_STACK = uuid.UUID("D1405D16-7AFC-4695-BB12-41459D3695A2")
NETWORK_STACK_OFF = bytes(8)
FLASH_PAGE = 0xAB000 + 2048
METHOD_PAGE = 0xAB025 + 2048
NETWORK_PAGE = 0xAB032 + 2048
# The titles of the network page's panels.
CONNECTION_PANEL = "Network Connection"
FIXED_IP_PANEL = "Fixed IP"
DOWNLOAD_PANEL = "Note"
PANEL = r'graphical setup: network panel:((?: "[^"]*")*)$'
TITLE = "QyFlash"
CONFIRMATION = "Do you really want to update BIOS?"
FIXED_ADDRESSES = ("192.0.2.50", "255.255.255.0", SERVER, SERVER)

CONNECTION_FAILED = ["Connection Failed.", "Please check your network connection and try again."]
NOT_FOUND = ["File not found!", "Server connection failed.\nPlease check your connection and try again."]
UP_TO_DATE = [":)", "BIOS version is already up to date!"]

INTERNET_BUTTON = (180, 240)  # The middle of the flash page's Internet button at 1024 x 768.
# The progress box's bar at 1024 x 768: its middle row, and the colour of its fill.
BAR_LEFT, BAR_RIGHT, BAR_ROW = 226, 798, 446
ACCENT = (0x1C, 0xEC, 0xFE)
# However a peer fails, the board tells so within this time (three unanswered name queries take 30 s).
FAILURE_LIMIT = 90.0

pytestmark = pytest.mark.skipif(not SERVER_TREE.exists(), reason="the server's files are built with the update file")


# What the update server holds.


def served(folder: Path, version: str = NEWEST[0], archive: bytes | None = None) -> Path:
    """A copy of the built server's files, with an index of `version` and, when given, another archive."""
    tree = folder / "served"
    shutil.copytree(SERVER_TREE, tree)
    (tree / INDEX).write_bytes(index_text(version, NEWEST[1], f"/{ARCHIVE}"))
    if archive is not None:
        (tree / ARCHIVE).write_bytes(archive)
    return tree


def archive_of(update: bytes) -> bytes:
    return zip_archive(SAVED_IMAGE, update)


def with_a_wrong_crc(update: bytes) -> bytes:
    archive = bytearray(archive_of(update))
    crc_at = 14  # In the local header, which is all that the board reads.
    archive[crc_at : crc_at + 4] = (zlib.crc32(update) ^ 1).to_bytes(4, "little")
    return bytes(archive)


def tampered(update: bytes) -> bytes:
    """The update with one byte of its image changed where the firmware's volumes hold nothing, so that the image
    still looks whole and only its signature tells."""
    free = max(re.finditer(rb"\xff{4096,}", update[UPDATE_HEADER_SIZE:]), key=lambda run: run.end() - run.start())
    changed = bytearray(update)
    changed[UPDATE_HEADER_SIZE + (free.start() + free.end()) // 2] ^= 0x01
    return bytes(changed)


# The way to the network page, and what it shows.


def enable_network_stack(machine) -> None:
    machine.set_variable("NetworkStackVar", bytes([1]) + bytes(7), NETWORK_STACK)


def save_screen(machine, name: str) -> None:
    machine.screenshot().save(Path(machine.folder) / f"{name}.png")


def choose_internet(machine) -> None:
    """From the setup to the flash utility's update-method page, where the Internet is chosen with two presses."""
    enter_setup(machine)
    open_tool_tab(machine)
    machine.press("ret")
    wait_for_node(machine, METHOD_PAGE)
    still(machine)
    machine.press("right")
    still(machine)
    machine.press("ret", "ret")


def wait_for_panel(machine, title: str | None = None, limit: float = 180.0) -> list[str]:
    """The texts of the next network panel shown, whose first text must be `title` when one is given. A text may run
    over several lines."""
    texts = re.findall(r'"([^"]*)"', machine.wait_for_trace(PANEL, limit)[1].replace("\r", ""))
    assert title is None or texts[:1] == [title], texts
    still(machine)
    return texts


def open_network_page(machine) -> None:
    choose_internet(machine)
    wait_for_node(machine, NETWORK_PAGE)
    wait_for_panel(machine, CONNECTION_PANEL)


def connect_by_dhcp(machine) -> None:
    """DHCP, chosen with two presses, on the connection-type panel that has the focus on it."""
    machine.press("ret", "ret")


def connect_by_fixed_addresses(machine) -> None:
    machine.press("right", "right")
    machine.press("ret", "ret")
    wait_for_panel(machine, FIXED_IP_PANEL)
    # The focus is on the first octet's box; the right arrow leaves a box, which keeps what was typed.
    for address in FIXED_ADDRESSES:
        for octet in address.split("."):
            machine.type(octet)
            machine.press("right")
    still(machine)
    save_screen(machine, "fixed-ip")
    machine.press("right", "ret")  # Past Back to OK.


def download(machine) -> set[int]:
    """OK on the download panel; returns the fills of the progress bar seen until the download ended."""
    machine.press("ret")
    fills = set()

    def ended() -> bool:
        fills.add(bar_fill(machine, f"progress-{len(fills)}"))
        return re.search(r"^(CopyFileToUSB|HTTP_RecieveFile Fail|File Unzip fail)", machine.trace, re.M)

    machine.wait_until(ended, "the download's end", interval=0.1)
    return fills - {0}


def bar_fill(machine, name: str) -> int:
    """How many pixels of the progress bar's middle row have the accent colour; a screen with a new fill is saved."""
    screen = machine.screenshot().convert("RGB")
    fill = sum(1 for x in range(BAR_LEFT, BAR_RIGHT) if screen.getpixel((x, BAR_ROW)) == ACCENT)
    if fill:
        screen.save(Path(machine.folder) / f"{name}.png")
    return fill


def result(machine, limit: float = 180.0) -> list[str]:
    texts = wait_for_panel(machine, limit=limit)
    save_screen(machine, "result")
    return texts


def offered(machine) -> list[str]:
    network_texts = wait_for_panel(machine, DOWNLOAD_PANEL)
    save_screen(machine, "offer")
    return network_texts


def offer_is_the_newest(texts: list[str]) -> bool:
    return "Latest BIOS file:" in texts and "TERNA4009.zip" in texts


# The tests.


def test_by_dhcp_the_newest_image_is_downloaded_saved_and_flashed(machine, tmp_path):
    with TestNetwork(tmp_path, served=SERVER_TREE) as network:
        network.attach(machine)
        enable_network_stack(machine)
        usb = machine.add_usb_drive({})
        open_network_page(machine)
        save_screen(machine, "connection-type")
        connect_by_dhcp(machine)
        texts = offered(machine)
        assert network.requests() == [INDEX_REQUEST]
        assert offer_is_the_newest(texts), texts

        fills = download(machine)
        assert len(fills) >= 2 and max(fills) > min(fills), f"the bar stood at {fills}"
        summary = wait_for_message_box(machine, re.escape(CONFIRMATION))[1]
        assert "Download successfully!" in summary and "4009" in summary
        still(machine)
        save_screen(machine, "confirmation")
        machine.press("ret")
        assert wait_for_message_box(machine, "")[1] == "Update successfully! System will be reset!"
        machine.wait_for_trace(FLOW_STARTS)
        machine.press("delete")
        machine.wait_for_trace(r'graphical setup: easy page line "TERNA K9Z0M-V\s+BIOS Ver\. 4009"')
    machine.power_off()
    assert usb.read(SAVED_IMAGE) == UPDATE_FILE.read_bytes()
    assert machine.code_flash.read_bytes() == UPDATE_FILE.read_bytes()[UPDATE_HEADER_SIZE:]


def test_by_fixed_addresses_the_newest_image_is_downloaded_and_saved(machine, tmp_path):
    with TestNetwork(tmp_path, served=SERVER_TREE, dhcp=False) as network:
        network.attach(machine)
        enable_network_stack(machine)
        usb = machine.add_usb_drive({})
        open_network_page(machine)
        connect_by_fixed_addresses(machine)
        assert offer_is_the_newest(offered(machine))
        assert network.requests() == [INDEX_REQUEST] and network.leases() == []
        assert len(download(machine)) >= 1
        assert "4009" in wait_for_message_box(machine, re.escape(CONFIRMATION))[1]
        machine.press("right", "ret")  # No.
        wait_for_node(machine, FLASH_PAGE)
    machine.power_off()
    assert usb.read(SAVED_IMAGE) == UPDATE_FILE.read_bytes()


def test_with_the_network_stack_off_yes_enables_it_resets_and_the_utility_opens_again(machine):
    choose_internet(machine)
    text = wait_for_message_box(machine, "QY Flash 3 Update")[1]
    assert "enables the network-related items" in text
    still(machine)
    save_screen(machine, "stack-question")
    assert machine.variable("NetworkStackVar", NETWORK_STACK) == NETWORK_STACK_OFF
    machine.press("ret")
    machine.wait_for_trace(FLOW_STARTS)  # After the reset, with no key pressed.
    wait_for_node(machine, METHOD_PAGE)
    assert machine.variable("NetworkStackVar", NETWORK_STACK)[0] == 1


def test_an_index_of_the_running_version_is_up_to_date(machine, tmp_path):
    with TestNetwork(tmp_path, served=served(tmp_path, version="4008")) as network:
        network.attach(machine)
        enable_network_stack(machine)
        open_network_page(machine)
        connect_by_dhcp(machine)
        assert result(machine) == UP_TO_DATE
        assert network.requests() == [INDEX_REQUEST]


# Each failure: the test network's options, the archive that the server holds (None: the built one), whether the
# failure comes with the download (else with the connection), and the result panel's texts.
FAILURES = {
    "no link": ({"dhcp": False}, None, False, CONNECTION_FAILED),
    "a silent name server": ({"name_server": "silent"}, None, False, CONNECTION_FAILED),
    "a 404": ({"web_server": "not found"}, None, False, NOT_FOUND),
    "an early close": ({"web_server": "closes early in archives"}, None, True, NOT_FOUND),
    "a bad CRC": ({}, with_a_wrong_crc, True, NOT_FOUND),
}


@pytest.mark.skipif(not UPDATE_FILE.exists(), reason="the update file is built with the board's flash driver")
@pytest.mark.parametrize("failure", FAILURES)
def test_a_failure_ends_in_its_result_with_nothing_saved_or_flashed(machine, tmp_path, failure):
    network_options, make_archive, in_download, expected = FAILURES[failure]
    update = UPDATE_FILE.read_bytes()
    archive = make_archive(update) if make_archive else None
    with TestNetwork(tmp_path, served=served(tmp_path, archive=archive), **network_options) as network:
        network.attach(machine)
        enable_network_stack(machine)
        usb = machine.add_usb_drive({})
        open_network_page(machine)
        before = machine.code_flash.read_bytes()
        connect_by_dhcp(machine)
        if in_download:
            assert offer_is_the_newest(offered(machine))
            machine.press("ret")
        assert result(machine, FAILURE_LIMIT) == expected
        assert CONFIRMATION not in machine.trace

        if make_archive:
            # Once the server holds the right archive, a second attempt from the flash page's Internet button gets it.
            (network.served / ARCHIVE).write_bytes(archive_of(update))
            machine.press("ret")
            wait_for_node(machine, FLASH_PAGE)
            still(machine)
            machine.click(*INTERNET_BUTTON)
            wait_for_panel(machine, CONNECTION_PANEL)
            connect_by_dhcp(machine)
            assert offer_is_the_newest(offered(machine))
            download(machine)
            assert "4009" in wait_for_message_box(machine, re.escape(CONFIRMATION))[1]
            machine.press("right", "ret")  # No.
            wait_for_node(machine, FLASH_PAGE)
    machine.power_off()
    assert usb.names() == ([SAVED_IMAGE] if make_archive else [])
    if make_archive:
        assert usb.read(SAVED_IMAGE) == update
    assert machine.code_flash.read_bytes() == before


@pytest.mark.skipif(not UPDATE_FILE.exists(), reason="the update file is built with the board's flash driver")
def test_a_tampered_image_is_refused_before_its_code_runs(machine, tmp_path):
    archive = archive_of(tampered(UPDATE_FILE.read_bytes()))
    with TestNetwork(tmp_path, served=served(tmp_path, archive=archive)) as network:
        network.attach(machine)
        enable_network_stack(machine)
        open_network_page(machine)
        before = machine.code_flash.read_bytes()
        connect_by_dhcp(machine)
        assert offer_is_the_newest(offered(machine))
        download(machine)
        assert wait_for_message_box(machine, TITLE)[1] == "Selected file is not a proper BIOS!"
        still(machine)
        save_screen(machine, "refused")
        # The running firmware's flash driver refused the image: its own driver was never started.
        assert machine.trace.count("flash driver: refuses the file") == 1
        machine.press("ret")
        wait_for_node(machine, FLASH_PAGE)
        assert CONFIRMATION not in machine.trace
    machine.power_off()
    assert machine.code_flash.read_bytes() == before
