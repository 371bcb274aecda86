"""Reads what the firmware needs of a statically linked, position-independent x86-64 ELF file."""

import struct
from collections.abc import Iterator
from dataclasses import dataclass

from tools.errors import ToolError

_IDENTITY = b"\x7fELF\x02\x01"  # 64 bits, little-endian
_ET_DYN = 3
_EM_X86_64 = 62

_PT_LOAD = 1
_PT_TLS = 7
_PF_X = 1
_PF_W = 2

_SHT_RELA = 4
_SHT_RELR = 19
_SHF_ALLOC = 2

_R_X86_64_NONE = 0
_R_X86_64_RELATIVE = 8

_FILE_HEADER = struct.Struct("<16xHH4xQQQ6xHHHH2x")
_PROGRAM_HEADER = struct.Struct("<IIQQ8xQQ8x")
_SECTION_HEADER = struct.Struct("<4xIQ8xQQ24x")
_RELOCATION = struct.Struct("<QI4xQ")


@dataclass(frozen=True)
class Segment:
    """A range of the loaded image; what `data` leaves of its size is zero."""

    address: int
    size: int
    data: bytes
    writable: bool
    executable: bool


@dataclass(frozen=True)
class Program:
    """An image linked for base address 0."""

    entry: int
    segments: list[Segment]  # in the order of their addresses
    pointers: dict[int, int]  # for the address of each absolute pointer, the address it points to


def read_program(elf: bytes) -> Program:
    """Parses an ELF file, and refuses what only a dynamic linker could load."""
    if not elf.startswith(_IDENTITY):
        raise ToolError("not a 64-bit ELF file")
    try:
        kind, machine, entry, programs, sections, program_size, program_count, section_size, section_count = (
            _FILE_HEADER.unpack_from(elf)
        )
        if (kind, machine) != (_ET_DYN, _EM_X86_64):
            raise ToolError("not a position-independent x86-64 program; link it with -static -pie")
        segments = _segments(elf, range(programs, programs + program_count * program_size, program_size))
        pointers = _pointers(elf, range(sections, sections + section_count * section_size, section_size))
        return Program(entry, sorted(segments, key=lambda segment: segment.address), dict(pointers))
    except (struct.error, ValueError) as error:
        raise ToolError("the ELF file is cut short or has no section table") from error


def _segments(elf: bytes, headers: range) -> Iterator[Segment]:
    for header in headers:
        kind, flags, offset, address, file_size, size = _PROGRAM_HEADER.unpack_from(elf, header)
        if kind == _PT_TLS and size:
            raise ToolError("the program has thread-local storage, which the firmware does not provide")
        if kind == _PT_LOAD and size:
            yield Segment(address, size, elf[offset : offset + file_size], bool(flags & _PF_W), bool(flags & _PF_X))


def _pointers(elf: bytes, headers: range) -> Iterator[tuple[int, int]]:
    for header in headers:
        kind, flags, offset, size = _SECTION_HEADER.unpack_from(elf, header)
        if kind == _SHT_RELR:
            raise ToolError("the relocations are packed; link with --pack-dyn-relocs=none")
        if kind != _SHT_RELA or not flags & _SHF_ALLOC:
            continue
        for address, relocation, target in _RELOCATION.iter_unpack(elf[offset : offset + size]):
            if relocation == _R_X86_64_RELATIVE:
                yield address, target
            elif relocation != _R_X86_64_NONE:
                raise ToolError(f"the relocation at {address:#x} has type {relocation}, which needs a dynamic linker")
