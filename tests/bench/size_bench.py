"""What the firmware takes of the flash: the driver's file, and the packed volume of the board's image and of its update
against the room that the stock flash gives it.

The code flash keeps the stock layout: one volume that holds the packed drivers, then the start-up code. Everything
that the build puts in has to be packed into that first volume, whose size is the stock one's.
"""

import os
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT)]

from tools.volume import Volume  # noqa: E402

BUILD_DIR = Path(os.environ["BUILD_DIR"])
FIRMWARE = BUILD_DIR / "firmware"
STOCK_CODE_FLASH = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
MIB = 1 << 20
DRIVER_BOUND = 4 * MIB


def packed_volume(image: Path, stock: bytes) -> tuple[int, int]:
    """The bytes that the packed volume uses, and its size, which is the stock volume's."""
    data = image.read_bytes()
    if len(data) != len(stock):
        raise SystemExit(f"{image} has {len(data):,} bytes, the stock flash {len(stock):,}")
    volume = Volume.parse(data)
    room = Volume.parse(stock).size
    if volume.size != room:
        raise SystemExit(f"The packed volume of {image} has {volume.size:,} bytes, the stock one {room:,}")
    return volume.size - volume.free, room


def main() -> None:
    driver = (FIRMWARE / "driver.efi").stat().st_size
    print(f"driver.efi ({driver:,} bytes)\t{driver / MIB}\t{DRIVER_BOUND / MIB}\tMiB")
    stock = STOCK_CODE_FLASH.read_bytes()
    images = {"code.fd": FIRMWARE / "code.fd", "the update's code.fd": BUILD_DIR / "board" / "update" / "code.fd"}
    for name, image in images.items():
        used, room = packed_volume(image, stock)
        print(f"Packed volume of {name} ({used:,} of {room:,} bytes)\t{used / MIB}\t{room / MIB}\tMiB")


if __name__ == "__main__":
    main()
