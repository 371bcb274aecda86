"""GPT disks with one FAT partition, made without any privilege."""

import struct
import subprocess
import uuid
import zlib
from pathlib import Path, PurePosixPath

from harness import boot_options

BOOT_LOADER = "EFI/BOOT/BOOTX64.EFI"

SECTOR = 512
SECTORS_PER_MIB = 2048
TABLE_ENTRIES = 128
ENTRY_SIZE = 128
TABLE_SECTORS = TABLE_ENTRIES * ENTRY_SIZE // SECTOR
SYSTEM_PARTITION = uuid.UUID("C12A7328-F81F-11D2-BA4B-00A0C93EC93B")

Files = dict[str, bytes | Path]


class Disk:
    def __init__(self, path: Path, files: Files, size_mib: int, read_only: bool = False):
        self.path = path
        self.read_only = read_only
        self.partition_guid = uuid.uuid4()
        self._sectors = size_mib * SECTORS_PER_MIB
        self._start = SECTORS_PER_MIB
        self._size = self._sectors - 2 * SECTORS_PER_MIB
        self._write_partition_table()
        self._mtools("mformat", "-T", str(self._size), "-h", "64", "-s", "32", "::")
        for name, content in files.items():
            self.write(name, content)

    @property
    def partition_node(self) -> bytes:
        """The partition's device-path node, with which a short-form boot option starts."""
        gpt, guid_signature = 2, 2
        fields = struct.pack("<IQQ16sBB", 1, self._start, self._size, self.partition_guid.bytes_le, gpt, guid_signature)
        return boot_options.node(4, 1, fields)

    def write(self, name: str, content: bytes | Path) -> None:
        for folder in reversed(PurePosixPath(name).parents[:-1]):
            self._mtools("mmd", "-D", "s", f"::/{folder}", check=False)  # It may be there already.
        data = content.read_bytes() if isinstance(content, Path) else content
        self._mtools("mcopy", "-o", "-", f"::/{name}", data=data)

    def read(self, name: str) -> bytes:
        return self._mtools("mcopy", f"::/{name}", "-")

    def names(self, folder: str = "") -> list[str]:
        """The long names of the files and folders in a folder, "." and ".." left out."""
        listed = self._mtools("mdir", "-b", f"::/{folder}", check=False).decode()
        return [PurePosixPath(line.rstrip("/")).name for line in listed.splitlines() if line.strip()]

    def _mtools(self, tool: str, *arguments: str, data: bytes = b"", check: bool = True) -> bytes:
        command = [tool, "-i", f"{self.path}@@{self._start * SECTOR}", *arguments]
        return subprocess.run(command, input=data, stdout=subprocess.PIPE, check=check).stdout

    def _write_partition_table(self) -> None:
        last = self._sectors - 1
        disk_guid = uuid.uuid4()
        entry = SYSTEM_PARTITION.bytes_le + self.partition_guid.bytes_le
        entry += struct.pack("<QQ", self._start, self._start + self._size - 1)
        table = entry.ljust(TABLE_SECTORS * SECTOR, b"\0")

        def header(own: int, other: int, table_at: int) -> bytes:
            def with_checksum(checksum: int) -> bytes:
                identity = struct.pack("<8sIII4x", b"EFI PART", 0x10000, 92, checksum)
                extent = struct.pack("<QQQQ", own, other, 2 + TABLE_SECTORS, last - TABLE_SECTORS - 1)
                entries = struct.pack("<QIII", table_at, TABLE_ENTRIES, ENTRY_SIZE, zlib.crc32(table))
                return identity + extent + disk_guid.bytes_le + entries

            return with_checksum(zlib.crc32(with_checksum(0))).ljust(SECTOR, b"\0")

        protective_entry = struct.pack("<B3sB3sII", 0, b"\0\2\0", 0xEE, b"\xff\xff\xff", 1, last)
        with self.path.open("wb") as image:
            image.write((bytes(446) + protective_entry).ljust(510, b"\0") + b"\x55\xaa" + header(1, last, 2) + table)
            image.seek((last - TABLE_SECTORS) * SECTOR)
            image.write(table + header(last, 1, last - TABLE_SECTORS))
