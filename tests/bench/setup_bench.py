"""How quickly the graphical setup answers, in frames of a reference picture drawn on the same board in the same power-on.

The reference driver draws a 1024x768 gradient with 18 rounded rows of text straight through Skia and puts it on the
display with one Blt; the setup traces the time-stamp-counter ticks of every frame it draws. A figure is the ticks of
the setup's frame divided by the median ticks of a reference frame.
"""

import re
import statistics
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT), str(ROOT / "tests/machine")]

from harness import setup  # noqa: E402
from harness.machine import Machine  # noqa: E402

REFERENCE = re.compile(r"^reference frame: drawn in (\d+) ticks$", re.MULTILINE)
REFERENCE_OUTCOME = re.compile(r"^reference frame: (done|failed.*)$", re.MULTILINE)
FRAME = r"graphical setup: frame drawn in (\d+) ticks, (\d+) of (\d+) pixels(?:, (\d+) ticks after the key)?(, animating)?$"
LANGUAGE = "System Language"
SUBMENU = "Security"  # Just below the language on the start page; it opens a page of its own.
FOCUS_MOVES = 8
TAB_KEYS = ["right"] * 3 + ["left"] * 3
REOPENINGS = 2


class Frame:
    def __init__(self, match: re.Match):
        ticks, pixels, screen, after_key, animating = match.groups()
        self.ticks = int(ticks)
        self.full = pixels == screen
        self.after_key = int(after_key) if after_key else None
        self.animating = bool(animating)


def next_frame(machine) -> Frame:
    return Frame(machine.wait_for_trace(FRAME))


def reference_ticks(machine) -> float:
    """The first frame also fills the glyph cache; the median of the others is the unit."""
    outcome = REFERENCE_OUTCOME.search(machine.trace)
    if not outcome or outcome[1] != "done":
        raise SystemExit(f"The reference frame was not drawn: {outcome[1] if outcome else 'no trace'}")
    return statistics.median(int(ticks) for ticks in REFERENCE.findall(machine.trace)[1:])


def entry_ticks(machine) -> list[int]:
    """From the key that asked for setup to the setup's first frame, which covers the whole screen."""
    setup.enter_setup(machine)
    first = next_frame(machine)
    if not first.full or first.after_key is None:
        raise SystemExit("The setup's first frame is not a full one that answers the Delete key")
    return [first.after_key]


def focus_ticks(machine) -> list[int]:
    """Down and Up move the focus between the two questions; the frame after each move shows it."""
    moves = []
    for _ in range(FOCUS_MOVES):
        for key, prompt in (("down", SUBMENU), ("up", LANGUAGE)):
            machine.press(key)
            setup.wait_for_focus(machine, prompt)
            moves.append(next_frame(machine).ticks)
    machine.press("down")
    setup.wait_for_focus(machine, SUBMENU)
    return moves


def slide_ticks(machine) -> list[int]:
    """Right and Left open the neighbouring tab, whose page slides in: every frame drawn while the slide runs. The
    focus comes back to the submenu row of the start page."""
    frames = []
    for key in TAB_KEYS:
        machine.press(key)
        setup.wait_for_page(machine)
        while True:
            frame = next_frame(machine)
            if not frame.animating:
                break
            frames.append(frame.ticks)
    if not frames:
        raise SystemExit("No page slid in when the tab changed")
    return frames


def reopen_ticks(machine) -> list[int]:
    """Enter opens the submenu, Esc goes back to the start page; each page has been shown before, but the first."""
    reopenings = []
    for turn in range(REOPENINGS + 1):
        for key in ("ret", "esc"):
            machine.press(key)
            setup.wait_for_page(machine)
            frame = next_frame(machine)
            if turn or key == "esc":
                reopenings.append(frame.ticks)
    return reopenings


MEASURES = [
    ("Setup: Delete to the first full frame", entry_ticks, 100),
    ("Setup: moving the focus", focus_ticks, 1),
    ("Setup: a frame of a slide between tabs", slide_ticks, 3),
    ("Setup: opening a page again", reopen_ticks, 5),
]


def measure() -> list[tuple[str, float, float]]:
    """Each figure is a median, in reference frames."""
    with tempfile.TemporaryDirectory() as folder:
        machine = Machine(Path(folder), "setup_bench")
        # The reference driver carries its own copy of the drawing library; the shell, which no figure here uses,
        # makes room for it.
        machine.remove_file("Shell")
        machine.add_driver("reference_frame")
        try:
            ticks = [(name, run(machine), bound) for name, run, bound in MEASURES]
            unit = reference_ticks(machine)
        finally:
            machine.power_off()
    return [
        (f"{name} (median of {len(values)})", statistics.median(values) / unit, bound)
        for name, values, bound in ticks
    ]


if __name__ == "__main__":
    for name, figure, bound in measure():
        print(f"{name}\t{figure}\t{bound}\treference frames", flush=True)
