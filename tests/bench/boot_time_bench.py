"""The time from power-on to a disk's boot loader with timeout 0, against the stock firmware's on the same machine."""

import statistics
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT), str(ROOT / "tests/machine")]

from harness import disks, images  # noqa: E402
from harness.machine import Machine  # noqa: E402

STOCK_FLASH = (Path("/usr/share/OVMF/OVMF_CODE_4M.fd"), Path("/usr/share/OVMF/OVMF_VARS_4M.fd"))
OUR_FLASH = (images.CODE_FLASH, images.VARIABLE_FLASH)
ROUNDS = 5
BOUND = 1.15


def seconds_to_boot(flash: tuple[Path, Path]) -> float:
    """Of the second power-on, since the first also writes the boot options."""
    with tempfile.TemporaryDirectory() as folder:
        machine = Machine(Path(folder), "boot_time")
        machine.use_flash(*flash)
        machine.set_variable("Timeout", bytes(2))
        machine.add_disk({disks.BOOT_LOADER: images.efi("boot_probe")})
        try:
            machine.power_on()
            machine.wait_for_boot()
            machine.power_cycle()
            machine.wait_for_boot()
            return time.monotonic() - machine.started_at
        finally:
            machine.power_off()


if __name__ == "__main__":
    rounds = [(seconds_to_boot(OUR_FLASH), seconds_to_boot(STOCK_FLASH)) for _ in range(ROUNDS)]
    ours, stock = map(statistics.median, zip(*rounds))
    print(f"Power-on to boot loader ({ours:.2f} s, stock {stock:.2f} s)\t{ours / stock}\t{BOUND}\tx stock")
