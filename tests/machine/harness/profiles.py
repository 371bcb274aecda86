"""The settings-profile page of the setup's Tool tab, and the screenshot that F12 takes of any page."""

import re
import struct
import zlib

from harness.setup import wait_for_focus

SHOWS_NODE = r"graphical setup: shows the page of node (\d+)$"
PROFILE_PAGE = 702464
SCREENSHOT_CHOOSER = 40970
STILL_READS = 3

# The bytes of a profile: its header names the board and the processor family; the variables follow.
SIGNATURE = b"REZPROF1"
HEADER = struct.Struct("<8sIIII32s32s")
BOARD = "TERNA K9Z0M-V"
PROCESSOR_FAMILY = "K9 desktop processors"


def wait_for_node(machine, node: int) -> None:
    """Until the page whose root has that node key is shown."""
    while int(machine.wait_for_trace(SHOWS_NODE)[1]) != node:
        pass


def still(machine) -> None:
    """Until the screen shows the same picture a few reads running."""
    pictures = []

    def unchanged() -> bool:
        pictures.append(machine.screenshot().tobytes())
        return len(pictures) >= STILL_READS and len(set(pictures[-STILL_READS:])) == 1

    machine.wait_until(unchanged, "a still screen", interval=0.3)


def open_tool_tab(machine) -> None:
    """From the first tab of the advanced mode to the Tool tab, whose first question is the flash utility."""
    for first in ("System Tuning", "Trusted Computing", "Wait for a Key on Error", "Fast Boot", "QY Flash Utility"):
        machine.press("right")
        wait_for_focus(machine, first)


def open_profile_page(machine) -> None:
    """From the Tool tab's first question down to the profile page's question, and into the page."""
    machine.press("down")
    wait_for_focus(machine, "V.A. Riruriv")
    machine.press("ret")
    wait_for_node(machine, PROFILE_PAGE)
    still(machine)


def profile(variables: dict[tuple[str, bytes], bytes], board: str = BOARD, family: str = PROCESSOR_FAMILY) -> bytes:
    """A profile file of these variables, keyed by (name, GUID in its stored byte order)."""
    body = b""
    for (name, guid), value in variables.items():
        encoded = (name + "\0").encode("utf-16-le")
        body += struct.pack("<II", len(encoded), len(value)) + guid + encoded + value
    header = HEADER.pack(SIGNATURE, HEADER.size, len(body), zlib.crc32(body), len(variables), board.encode(),
                         family.encode())
    return header + body


def saved_name(text: str) -> str:
    """The file that a "saved in" box names, without its drive."""
    return re.search(r"fs\d+:\\(\S+)", text)[1]
