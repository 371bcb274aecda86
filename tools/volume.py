"""Firmware volumes: a header, files on eight-byte boundaries, and erased space."""

import struct
from dataclasses import dataclass

from tools.binary import align_up, pad
from tools.errors import ToolError
from tools.firmware_file import FILE_HEADER_SIZE, FirmwareFile

ERASED = b"\xff"

_FILE_ALIGNMENT = 8
_HEADER = struct.Struct("<32xQ4s4xH6x")  # The volume's size, the signature, the header's size.
_SIGNATURE = b"_FVH"


def read_volume_header(data: bytes) -> tuple[int, int]:
    """Returns the size of the volume that starts `data`, and the size of its header."""
    if len(data) >= _HEADER.size:
        size, signature, header_size = _HEADER.unpack_from(data)
        if signature == _SIGNATURE and header_size <= size <= len(data):
            return size, header_size
    raise ToolError("not a firmware volume, or one that is cut short")


@dataclass
class Volume:
    """A volume of fixed size. Pad files are kept like any other, because the first holds the volume's name."""

    header: bytes
    size: int
    files: list[FirmwareFile]

    @staticmethod
    def parse(data: bytes) -> "Volume":
        """Reads the volume that starts `data`."""
        size, header_size = read_volume_header(data)
        data = data[:size]
        files = []
        at = align_up(header_size, _FILE_ALIGNMENT)
        while data[at : at + FILE_HEADER_SIZE].strip(ERASED):
            files.append(FirmwareFile.parse(data, at))
            at = align_up(at + files[-1].size, _FILE_ALIGNMENT)
        return Volume(data[:header_size], size, files)

    @property
    def free(self) -> int:
        """The bytes left after the last file; negative when the files do not fit."""
        sizes = [len(self.header), *(file.size for file in self.files)]
        return self.size - sum(align_up(size, _FILE_ALIGNMENT) for size in sizes)

    def to_bytes(self, description: str) -> bytes:
        """Lays the volume out; `description` names it in the message when the files do not fit."""
        if self.free < 0:
            raise ToolError(f"the firmware no longer fits: {-self.free:,} bytes too many for {description}")
        pieces = [self.header, *(file.to_bytes() for file in self.files)]
        return b"".join(pad(piece, _FILE_ALIGNMENT, ERASED) for piece in pieces).ljust(self.size, ERASED)
