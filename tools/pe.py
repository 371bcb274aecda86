"""Turns a linked ELF program into the PE32+ image that the firmware loads.

Every segment keeps its address, so an address in the running image less the image's base is an address in the ELF
file. The first page, which the link leaves free, takes the PE headers; what PE adds follows the last segment.
"""

import struct
from collections.abc import Iterable
from dataclasses import dataclass
from enum import IntEnum, IntFlag
from itertools import groupby

from tools.binary import align_up, pad
from tools.elf import Program, Segment, read_program
from tools.errors import ToolError

_PAGE = 0x1000
_FILE_ALIGNMENT = 0x200

_DOS_HEADER = struct.Struct("<2s58xI")
_FILE_HEADER = struct.Struct("<4sHH12xHH")
_OPTIONAL_HEADER = struct.Struct("<H2xII4xII8xII16xII4xHH36xI")
_SECTION_HEADER = struct.Struct("<8sIIII12xI")
_DEBUG_ENTRY = struct.Struct("<12xIIII")

_MACHINE_X64 = 0x8664
_EXECUTABLE_LARGE_ADDRESS_AWARE = 0x0022
_MAGIC_PE32_PLUS = 0x20B
_RELOCATABLE_NX_COMPATIBLE = 0x0140

_DIRECTORY_COUNT = 16
_DIRECTORY_RESOURCES = 2
_DIRECTORY_RELOCATIONS = 5
_DIRECTORY_DEBUG = 6

_RELOCATION_DIR64 = 0xA000
_DEBUG_CODEVIEW = 2
_RESOURCE_INDIRECT = 0x80000000  # On a name: the offset of a text. On an entry's target: a further directory.


class Subsystem(IntEnum):
    """Decides whether the firmware unloads the image when its entry point returns success."""

    APPLICATION = 10
    BOOT_SERVICE_DRIVER = 11


class _Flags(IntFlag):
    CODE = 0x20
    DATA = 0x40
    DISCARDABLE = 0x02000000
    EXECUTE = 0x20000000
    READ = 0x40000000
    WRITE = 0x80000000


@dataclass(frozen=True)
class _Section:
    name: str
    address: int
    size: int
    data: bytes
    flags: _Flags
    file_offset: int

    @property
    def end(self) -> int:
        return align_up(self.address + self.size, _PAGE)


class _Image:
    """Collects sections in the order of their addresses and gives each its place in the file."""

    def __init__(self) -> None:
        self.sections: list[_Section] = []
        self.directories = [(0, 0)] * _DIRECTORY_COUNT
        self.next_address = _PAGE
        self.next_file_offset = _PAGE

    def add(self, name: str, address: int, size: int, data: bytes, flags: _Flags) -> None:
        section = _Section(name, address, size, pad(data, _FILE_ALIGNMENT), flags, self.next_file_offset)
        self.sections.append(section)
        self.next_address = section.end
        self.next_file_offset += len(section.data)

    def add_table(
        self, name: str, directory: int, data: bytes, flags: _Flags = _Flags(0), listed_size: int | None = None
    ) -> None:
        """Appends a read-only section that starts with the table of a data directory."""
        self.directories[directory] = (self.next_address, listed_size or len(data))
        self.add(name, self.next_address, len(data), data, _Flags.DATA | _Flags.READ | flags)

    def to_bytes(self, entry: int, subsystem: Subsystem) -> bytes:
        code = [section for section in self.sections if _Flags.CODE in section.flags]
        code_size = sum(len(section.data) for section in code)
        data_size = sum(len(section.data) for section in self.sections) - code_size
        optional = _OPTIONAL_HEADER.pack(
            _MAGIC_PE32_PLUS,
            code_size,
            data_size,
            entry,
            code[0].address,
            _PAGE,
            _FILE_ALIGNMENT,
            self.next_address,
            _PAGE,
            subsystem,
            _RELOCATABLE_NX_COMPATIBLE,
            _DIRECTORY_COUNT,
        ) + b"".join(struct.pack("<II", *directory) for directory in self.directories)

        headers = _DOS_HEADER.pack(b"MZ", _DOS_HEADER.size)
        headers += _FILE_HEADER.pack(
            b"PE", _MACHINE_X64, len(self.sections), len(optional), _EXECUTABLE_LARGE_ADDRESS_AWARE
        )
        headers += optional
        for each in self.sections:
            offset = each.file_offset if each.data else 0
            name = each.name.encode()
            headers += _SECTION_HEADER.pack(name, each.size, each.address, len(each.data), offset, each.flags)
        return pad(headers, _PAGE) + b"".join(section.data for section in self.sections)


def convert_elf(
    elf: bytes, name: str, subsystem: Subsystem = Subsystem.BOOT_SERVICE_DRIVER, package_list: bytes | None = None
) -> bytes:
    """Returns the PE32+ image of an ELF program.

    The firmware prints `name` when the image causes a processor exception, and installs `package_list` on the
    image's handle.
    """
    program = read_program(elf)
    _check_addresses(program)
    image = _Image()
    for segment in program.segments:
        if segment.address % _PAGE or segment.address < image.next_address:
            raise ToolError(f"the segment at {segment.address:#x} must start a page of its own, after the first page")
        section_name, flags = _section_kind(segment)
        image.add(section_name, segment.address, segment.size, _with_pointers(segment, program.pointers), flags)

    debug = _debug_directory(name, image.next_address, image.next_file_offset)
    image.add_table(".debug", _DIRECTORY_DEBUG, debug, listed_size=_DEBUG_ENTRY.size)
    if package_list is not None:
        image.add_table(".rsrc", _DIRECTORY_RESOURCES, _hii_resource(package_list, image.next_address))
    image.add_table(".reloc", _DIRECTORY_RELOCATIONS, _base_relocations(program.pointers), _Flags.DISCARDABLE)
    return image.to_bytes(program.entry, subsystem)


def _holds(segment: Segment, address: int, size: int) -> bool:
    return segment.address <= address <= segment.address + len(segment.data) - size


def _check_addresses(program: Program) -> None:
    if not any(segment.executable and _holds(segment, program.entry, 1) for segment in program.segments):
        raise ToolError(f"the entry point {program.entry:#x} is not in the code")
    for address in program.pointers:
        if not any(_holds(segment, address, 8) for segment in program.segments):
            raise ToolError(f"the relocation at {address:#x} is outside the program's data")


def _section_kind(segment: Segment) -> tuple[str, _Flags]:
    if segment.executable and segment.writable:
        raise ToolError(f"the segment at {segment.address:#x} is both writable and executable")
    if segment.executable:
        return ".text", _Flags.CODE | _Flags.READ | _Flags.EXECUTE
    if segment.writable:
        return ".data", _Flags.DATA | _Flags.READ | _Flags.WRITE
    return ".rdata", _Flags.DATA | _Flags.READ


def _with_pointers(segment: Segment, pointers: dict[int, int]) -> bytes:
    """ELF keeps a pointer's target in the relocation; PE wants it in place, and adds the image's base to it."""
    data = bytearray(segment.data)
    for address, target in pointers.items():
        if _holds(segment, address, 8):
            struct.pack_into("<Q", data, address - segment.address, target)
    return bytes(data)


def _base_relocations(addresses: Iterable[int]) -> bytes:
    def block(page: int, entries: list[int]) -> bytes:
        body = pad(struct.pack(f"<{len(entries)}H", *entries), 4)
        return struct.pack("<II", page, 8 + len(body)) + body

    blocks = b"".join(
        block(page * _PAGE, [_RELOCATION_DIR64 | address % _PAGE for address in group])
        for page, group in groupby(sorted(addresses), key=lambda address: address // _PAGE)
    )
    # Some loaders take an image without a table for one that cannot move, so a table of padding stands in.
    return blocks or block(_PAGE, [0])


def _debug_directory(name: str, address: int, file_offset: int) -> bytes:
    record = b"NB10" + bytes(12) + name.encode() + b"\0"
    skip = _DEBUG_ENTRY.size
    return _DEBUG_ENTRY.pack(_DEBUG_CODEVIEW, len(record), address + skip, file_offset + skip) + record


def _hii_resource(package_list: bytes, address: int) -> bytes:
    """Returns a resource tree (type, name, language) whose only leaf has the type "HII"."""
    directory = struct.Struct("<12xHHII")  # The counts of named and of numbered entries, then the one entry.
    leaf = struct.Struct("<II8x")
    type_name = struct.pack("<H", 3) + "HII".encode("utf-16-le")
    leaf_at = 3 * directory.size
    type_name_at = leaf_at + leaf.size
    data_at = type_name_at + len(type_name)
    return (
        directory.pack(1, 0, _RESOURCE_INDIRECT | type_name_at, _RESOURCE_INDIRECT | directory.size)
        + directory.pack(0, 1, 1, _RESOURCE_INDIRECT | 2 * directory.size)
        + directory.pack(0, 1, 0, leaf_at)
        + leaf.pack(address + data_at, len(package_list))
        + type_name
        + package_list
    )
