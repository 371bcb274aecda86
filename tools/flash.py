"""The code flash of the virtual board: OVMF with drivers taken out and put in.

The flash starts with a volume that holds one LZMA-packed file, and ends with the start-up code, which stays as it is.
The packed file holds two volumes: the early modules, which run where they lie, and the drivers.
"""

import lzma
import struct
from dataclasses import replace
from pathlib import Path
from uuid import UUID

from tools.errors import ToolError
from tools.firmware_file import FileType, FirmwareFile, Section, SectionType, join_sections, split_sections
from tools.volume import ERASED, Volume

_LZMA_SECTION = UUID("EE4E5898-3914-4259-9D6E-DC7BD79403CF")
_GUID_DEFINED_HEADER_SIZE = 20  # The GUID, the offset of the data, the attributes.
_LZMA_HEADER = struct.Struct("<5sQ")  # The coder's properties and the unpacked size.
_PAD_GUID = UUID(bytes=ERASED * 16)

_QUICK = {"preset": 1}
_TIGHT = {"preset": 6, "pb": 0}


class FlashImage:
    """An image taken apart, either the stock one or one that was packed here."""

    def __init__(self, image: bytes) -> None:
        self._outer = Volume.parse(image)
        self._start_up_code = image[self._outer.size :]
        try:
            (self._packed_file,) = (file for file in self._outer.files if file.type == FileType.VOLUME_IMAGE)
            (packed,) = self._packed_file.sections
            self._packed_header = packed.data[:_GUID_DEFINED_HEADER_SIZE]
            if packed.type != SectionType.GUID_DEFINED or not self._packed_header.startswith(_LZMA_SECTION.bytes_le):
                raise ValueError("not packed with LZMA")
            sections = split_sections(_unpack(packed.data[_GUID_DEFINED_HEADER_SIZE:]))
            self._early_padding, early, self._driver_padding, drivers = sections
        except (ValueError, lzma.LZMAError) as error:
            raise ToolError("the flash image does not hold its two volumes in one LZMA-packed file") from error
        self._early = Volume.parse(early.data)
        self._drivers = Volume.parse(drivers.data)

    @property
    def files(self) -> list[FirmwareFile]:
        """The early modules and then the drivers, in the order in which the dispatchers consider them."""
        return [file for file in self._early.files + self._drivers.files if file.type != FileType.PAD]

    def find(self, key: str | UUID) -> FirmwareFile:
        """Returns the one file with this name or GUID."""
        found = [file for file in self.files if key == (file.guid if isinstance(key, UUID) else file.name)]
        if len(found) != 1:
            raise ToolError(f"the flash image holds {len(found) or 'no'} files called {key}")
        return found[0]

    def remove(self, key: str | UUID) -> None:
        """Takes out the file with this name or GUID."""
        file = self.find(key)
        if file in self._drivers.files:
            self._drivers.files.remove(file)
        else:  # The early modules behind it are linked for their addresses, so they must not move.
            self._early.files[self._early.files.index(file)] = FirmwareFile(
                _PAD_GUID, FileType.PAD, ERASED * len(file.data)
            )

    def add(self, file: FirmwareFile) -> None:
        """Puts a file in, after all others."""
        if any(file.guid == other.guid for other in self.files):
            raise ToolError(f"{file.name or 'a new file'} has the GUID of another file in the flash image, {file.guid}")
        self._drivers.files.append(file)

    def pack(self, quick: bool = False) -> bytes:
        """Returns the flash contents. `quick` saves seconds here, and costs room and a little time at power-on."""
        early = Section(SectionType.VOLUME_IMAGE, self._early.to_bytes("the early modules' volume"))
        drivers = Section(SectionType.VOLUME_IMAGE, self._drivers.to_bytes("the unpacked driver volume"))
        contents = join_sections([self._early_padding, early, self._driver_padding, drivers])
        outer = self._outer_volume(_pack(contents, _QUICK if quick else _TIGHT))
        if quick and outer.free < 0:
            return self.pack()
        return outer.to_bytes("the flash") + self._start_up_code

    def _outer_volume(self, packed: bytes) -> Volume:
        section = Section(SectionType.GUID_DEFINED, self._packed_header + packed)
        new = replace(self._packed_file, data=section.to_bytes())
        return replace(self._outer, files=[new if file is self._packed_file else file for file in self._outer.files])


def read_removal_list(path: Path) -> list[str | UUID]:
    """Reads a list of stock files to take out: on each line a name or a GUID, then the reason."""
    keys: list[str | UUID] = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if len(words) == 1:
            raise ToolError(f"{path}:{number}: say why {words[0]} is taken out")
        try:
            keys.append(UUID(words[0]))
        except ValueError:
            keys.append(words[0])
    return keys


def _pack(data: bytes, options: dict[str, int]) -> bytes:
    packed = lzma.compress(data, lzma.FORMAT_ALONE, filters=[{"id": lzma.FILTER_LZMA1, **options}])
    # The library leaves the size open and marks the end instead, but the firmware goes by the size.
    properties, _ = _LZMA_HEADER.unpack_from(packed)
    return _LZMA_HEADER.pack(properties, len(data)) + packed[_LZMA_HEADER.size :]


def _unpack(packed: bytes) -> bytes:
    # Older releases of the library refuse a stream that has both a size and an end mark, so the size is hidden.
    properties, size = _LZMA_HEADER.unpack_from(packed)
    stream = _LZMA_HEADER.pack(properties, 2**64 - 1) + packed[_LZMA_HEADER.size :]
    return lzma.LZMADecompressor(lzma.FORMAT_ALONE).decompress(stream, max_length=size)
