"""What an update server holds for this firmware: the update index of each server profile and the update's archive.

    <out>/pub/VELK/mb/idx/AM4/private/<model>.idx   the index of the first profile
    <out>/pub/VELK/mb/idx/Z2/<model>.idx            the index of the second profile
    <out><folder>/<archive>                         the ZIP archive that both indexes name

Each index holds one entry of three lines ending in CR LF: "<version>", "<release-date>" (day/month/year) and "<path>"
(the archive's path on the server). The archive's one entry is the update file, raw DEFLATE, with its sizes and CRC-32
in the local header and no data descriptor, since the firmware reads only that header.

    python3 -m tools.update_server update.CAP <out> --version 4009 --date 06/21/2018
"""

import argparse
import re
import struct
import sys
import zlib
from pathlib import Path

from tools.errors import ToolError

INDEX_FOLDER = "/pub/VELK/mb/idx"
PROFILE_FOLDERS = ("/AM4/private/", "/Z2/")
ARCHIVE_FOLDER = "/pub/VELK/mb/rom"
MODEL_FILE_NAME = "TERNA-K9Z0M-V"

_LOCAL_HEADER = struct.Struct("<IHHHHHIIIHH")
_CENTRAL_HEADER = struct.Struct("<IHHHHHHIIIHHHHHII")
_END_OF_DIRECTORY = struct.Struct("<IHHHHIIH")
_DEFLATE = 8
_VERSION_NEEDED = 20
_DOS_DATE = (2018 - 1980) << 9 | 6 << 5 | 21


def zip_archive(name: str, content: bytes) -> bytes:
    """One entry, deflated, with everything the firmware reads in its local header."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    data = packer.compress(content) + packer.flush()
    crc = zlib.crc32(content)
    encoded = name.encode("ascii")
    local = _LOCAL_HEADER.pack(
        0x04034B50, _VERSION_NEEDED, 0, _DEFLATE, 0, _DOS_DATE, crc, len(data), len(content), len(encoded), 0
    )
    central = _CENTRAL_HEADER.pack(
        0x02014B50, _VERSION_NEEDED, _VERSION_NEEDED, 0, _DEFLATE, 0, _DOS_DATE, crc, len(data), len(content),
        len(encoded), 0, 0, 0, 0, 0, 0,
    )
    directory_at = len(local) + len(encoded) + len(data)
    directory_size = len(central) + len(encoded)
    end = _END_OF_DIRECTORY.pack(0x06054B50, 0, 0, 1, 1, directory_size, directory_at, 0)
    return local + encoded + data + central + encoded + end


def index_text(version: str, date: str, path: str) -> bytes:
    """The index entry of one image. `date` is MM/DD/YYYY, as the build gives it; the index says day/month/year."""
    found = re.fullmatch(r"(\d\d)/(\d\d)/(\d\d\d\d)", date)
    if not re.fullmatch(r"\d{4}", version) or not found:
        raise ToolError(f"an update is named by four digits and a date MM/DD/YYYY, not {version!r} and {date!r}")
    month, day, year = found.groups()
    lines = [f"<version>{version}", f"<release-date>{int(day)}/{int(month)}/{year}", f"<path>{path}", ""]
    return "\r\n".join(lines).encode("ascii")


def lay_out(update: bytes, out: Path, version: str, date: str) -> list:
    """Writes the indexes and the archive under `out` and returns the files written."""
    archive_name = f"TERNA{version}.zip"
    archive_path = f"{ARCHIVE_FOLDER}/{archive_name}"
    files = {archive_path: zip_archive(f"TERNA{version}.CAP", update)}
    for profile in PROFILE_FOLDERS:
        files[f"{INDEX_FOLDER}{profile}{MODEL_FILE_NAME}.idx"] = index_text(version, date, archive_path)
    written = []
    for name, content in files.items():
        target = out / name.lstrip("/")
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(content)
        written.append(target)
    return written


def main(arguments: list) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("update", type=Path, help="the update file")
    parser.add_argument("out", type=Path, help="the folder that stands for the server's root")
    parser.add_argument("--version", required=True, help="the update's version, four digits")
    parser.add_argument("--date", required=True, help="its release date, MM/DD/YYYY")
    parsed = parser.parse_args(arguments)
    try:
        lay_out(parsed.update.read_bytes(), parsed.out, parsed.version, parsed.date)
    except (ToolError, OSError) as error:
        print(f"update_server: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
