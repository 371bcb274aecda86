"""How much longer the flash utility's write of the board's update file takes than the bare flash driver's, in the same
run: the flash probe hands update.CAP of a USB drive straight to the driver's Flash and traces how long it took; then
the user reaches the utility by keyboard, chooses the same file and confirms it, and the utility traces how long the
same call took with its progress bar drawn. Both are measured with the time-stamp counter around Flash alone.
"""

import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT), str(ROOT / "tests/machine")]

from harness.machine import Machine  # noqa: E402
from harness.setup import hold_at_power_on  # noqa: E402
from test_flash_driver import FLASH_RESULT  # noqa: E402
from test_flash_utility import TITLE, UPDATE_FILE, answer, open_from_setup, to_file_list  # noqa: E402

UTILITY_FLASH = r"graphical setup: flash utility: Flash took (\d+) ms$"
BOUND = 3


def driver_milliseconds(folder: Path) -> int:
    machine = Machine(folder, "flash_bench_driver")
    machine.add_driver("flash_probe")
    hold_at_power_on(machine)  # The probe starts while the board waits for a key.
    machine.add_usb_drive({"UPDATE.CAP": UPDATE_FILE})
    try:
        machine.power_on()
        result, milliseconds, *_, error = machine.wait_for_trace(FLASH_RESULT).groups()
    finally:
        machine.power_off()
    if result != "0":
        raise SystemExit(f'The bare driver did not write the update file: "{error}"')
    return int(milliseconds)


def utility_milliseconds(folder: Path) -> int:
    """The path of the whole update by keyboard, up to the end of the write."""
    machine = Machine(folder, "flash_bench_utility")
    machine.add_usb_drive({"update.CAP": UPDATE_FILE})
    try:
        if open_from_setup(machine) != ["update.CAP"]:
            raise SystemExit("The utility does not list the update file")
        to_file_list(machine)
        machine.press("ret")
        answer(machine, TITLE)  # Do you want to read this file?
        answer(machine, "Do you really want to update BIOS?")
        return int(machine.wait_for_trace(UTILITY_FLASH)[1])
    finally:
        machine.power_off()


def measure() -> tuple[int, int]:
    if not UPDATE_FILE.exists():
        raise SystemExit(f"No update file at {UPDATE_FILE}: build the firmware first")
    with tempfile.TemporaryDirectory() as driver, tempfile.TemporaryDirectory() as utility:
        return driver_milliseconds(Path(driver)), utility_milliseconds(Path(utility))


if __name__ == "__main__":
    bare, through_utility = measure()
    print(
        f"Flash write through the utility ({through_utility} ms, bare driver {bare} ms)"
        f"\t{through_utility / max(bare, 1)}\t{BOUND}\tx bare driver",
        flush=True,
    )
