"""Firmware files, and the sections that they are made of."""

import struct
from collections.abc import Iterable, Sequence
from dataclasses import dataclass
from enum import IntEnum
from uuid import UUID

from tools.binary import align_up, from_ucs2z, pad, u24, ucs2z
from tools.errors import ToolError

SECTION_HEADER_SIZE = 4
FILE_HEADER_SIZE = 24

_LARGEST_SIZE = 0xFFFFFE  # Beyond it a file needs the extended header, and no flash of ours could hold it.
_SECTION_ALIGNMENT = 4

_FILE_HEADER = struct.Struct("<16sBBBB3sB")
_ATTRIBUTE_CHECKSUM = 0x40
_NO_CHECKSUM = 0xAA
_STATE_VALID = 0xF8  # Header built, header valid, data valid; erased flash reads as ones, so the bits are cleared.

_DEPEX_PUSH = b"\x02"
_DEPEX_AND = b"\x03"
_DEPEX_TRUE = b"\x06"
_DEPEX_END = b"\x08"


class SectionType(IntEnum):
    GUID_DEFINED = 0x02
    PE32 = 0x10
    DXE_DEPEX = 0x13
    USER_INTERFACE = 0x15
    VOLUME_IMAGE = 0x17
    FREEFORM_SUBTYPE_GUID = 0x18
    RAW = 0x19


class FileType(IntEnum):
    RAW = 0x01
    FREEFORM = 0x02
    DRIVER = 0x07
    APPLICATION = 0x09
    VOLUME_IMAGE = 0x0B
    PAD = 0xF0


@dataclass(frozen=True)
class Section:
    """One typed piece of a file."""

    type: int
    data: bytes

    def to_bytes(self) -> bytes:
        return _size_field(SECTION_HEADER_SIZE + len(self.data)) + bytes([self.type]) + self.data


def raw_section(data: bytes) -> Section:
    return Section(SectionType.RAW, data)


def freeform_section(subtype: UUID, data: bytes) -> Section:
    """Returns data tagged with a GUID, by which a driver tells the sections of its own file apart."""
    return Section(SectionType.FREEFORM_SUBTYPE_GUID, subtype.bytes_le + data)


def name_section(name: str) -> Section:
    return Section(SectionType.USER_INTERFACE, ucs2z(name))


def depex_section(protocols: Sequence[UUID]) -> Section:
    """Returns the condition that holds a driver back until all of `protocols` are installed."""
    pushes = b"".join(_DEPEX_PUSH + protocol.bytes_le for protocol in protocols)
    condition = pushes + _DEPEX_AND * (len(protocols) - 1) if protocols else _DEPEX_TRUE
    return Section(SectionType.DXE_DEPEX, condition + _DEPEX_END)


def join_sections(sections: Iterable[Section]) -> bytes:
    """Lays sections out. Nothing may follow the last one: the firmware would silently ignore the whole file."""
    data = b""
    for section in sections:
        data = pad(data, _SECTION_ALIGNMENT) + section.to_bytes()
    return data


def split_sections(data: bytes) -> list[Section]:
    """The reverse of `join_sections`."""
    sections = []
    at = 0
    while at < len(data):
        size = int.from_bytes(data[at : at + 3], "little")
        if not SECTION_HEADER_SIZE <= size <= len(data) - at:
            raise ToolError(f"the section at {at:#x} of a firmware file is damaged")
        sections.append(Section(data[at + 3], data[at + SECTION_HEADER_SIZE : at + size]))
        at = align_up(at + size, _SECTION_ALIGNMENT)
    return sections


@dataclass(frozen=True)
class FirmwareFile:
    """A file of a firmware volume."""

    guid: UUID
    type: int
    data: bytes
    attributes: int = 0

    @staticmethod
    def parse(data: bytes, at: int = 0) -> "FirmwareFile":
        """Reads the file that starts at offset `at`."""
        header = data[at : at + FILE_HEADER_SIZE]
        if len(header) == FILE_HEADER_SIZE:
            guid, _, _, kind, attributes, size, _ = _FILE_HEADER.unpack(header)
            body = data[at + FILE_HEADER_SIZE : at + int.from_bytes(size, "little")]
            file = FirmwareFile(UUID(bytes_le=guid), kind, body, attributes)
            if file._header() == header:
                return file
        raise ToolError(f"the firmware file at {at:#x} is damaged")

    @property
    def size(self) -> int:
        return FILE_HEADER_SIZE + len(self.data)

    @property
    def sections(self) -> list[Section]:
        return [] if self.type in (FileType.RAW, FileType.PAD) else split_sections(self.data)

    @property
    def name(self) -> str | None:
        """The text of the user-interface section, if there is one."""
        names = (from_ucs2z(section.data) for section in self.sections if section.type == SectionType.USER_INTERFACE)
        return next(names, None)

    def to_bytes(self) -> bytes:
        return self._header() + self.data

    def _header(self) -> bytes:
        guid, fields = self.guid.bytes_le, (self.type, self.attributes, _size_field(self.size))
        header_checksum = -sum(_FILE_HEADER.pack(guid, 0, 0, *fields, 0)) & 0xFF
        data_checksum = -sum(self.data) & 0xFF if self.attributes & _ATTRIBUTE_CHECKSUM else _NO_CHECKSUM
        return _FILE_HEADER.pack(guid, header_checksum, data_checksum, *fields, _STATE_VALID)


def driver_file(
    guid: UUID, name: str | None, image: bytes, depex: Sequence[UUID] | None = (), sections: Sequence[Section] = ()
) -> FirmwareFile:
    """Returns a driver that is dispatched once the protocols in `depex` are there.

    With None in their place it waits for all the architectural protocols, the boot manager's included.
    """
    condition = [] if depex is None else [depex_section(depex)]
    return _file(guid, FileType.DRIVER, name, [*condition, Section(SectionType.PE32, image), *sections])


def application_file(guid: UUID, name: str | None, image: bytes, sections: Sequence[Section] = ()) -> FirmwareFile:
    """Returns a program that runs only when it is asked for."""
    return _file(guid, FileType.APPLICATION, name, [Section(SectionType.PE32, image), *sections])


def data_file(guid: UUID, name: str | None, sections: Sequence[Section]) -> FirmwareFile:
    """Returns a file without code, such as a picture or a font."""
    return _file(guid, FileType.FREEFORM, name, sections)


def _file(guid: UUID, kind: FileType, name: str | None, sections: Sequence[Section]) -> FirmwareFile:
    return FirmwareFile(guid, kind, join_sections([*sections, name_section(name)] if name else sections))


def _size_field(size: int) -> bytes:
    if size > _LARGEST_SIZE:
        raise ToolError(f"{size:,} bytes are more than a firmware file can hold")
    return u24(size)
