"""HII packages and package lists, as the firmware's HII database takes them."""

import struct
from collections.abc import Iterable, Mapping
from uuid import UUID

from tools.binary import u24, ucs2z

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_SIMPLE_FONTS = 0x07
PACKAGE_END = 0xDF

LANGUAGE_NAME_ID = 1

PACKAGE_HEADER_SIZE = 4
_LIST_HEADER_SIZE = 20

_BLOCK_END = 0x00
_BLOCK_UCS2 = 0x14
_BLOCK_SKIP2 = 0x21
_BLOCK_SKIP1 = 0x22

# Header size, offset of the first block, the unused SCSU windows, the id of the language's name.
_STRING_HEADER = struct.Struct("<II32xH")


def package(kind: int, body: bytes) -> bytes:
    """Puts the package header before `body`."""
    return u24(PACKAGE_HEADER_SIZE + len(body)) + bytes([kind]) + body


def string_package(language: str, texts: Mapping[int, str]) -> bytes:
    """Returns the package of one language. Ids count up from 1, so a gap between ids becomes a skip block."""
    code = language.encode("ascii") + b"\0"
    header_size = PACKAGE_HEADER_SIZE + _STRING_HEADER.size + len(code)
    body = bytearray(_STRING_HEADER.pack(header_size, header_size, LANGUAGE_NAME_ID) + code)
    next_id = 1
    for string_id, text in sorted(texts.items()):
        gap = string_id - next_id
        if gap > 0xFF:
            body += struct.pack("<BH", _BLOCK_SKIP2, gap)
        elif gap:
            body += struct.pack("<BB", _BLOCK_SKIP1, gap)
        body += bytes([_BLOCK_UCS2]) + ucs2z(text)
        next_id = string_id + 1
    body.append(_BLOCK_END)
    return package(PACKAGE_STRINGS, bytes(body))


def package_list(guid: UUID, packages: Iterable[bytes]) -> bytes:
    """Joins packages into a list, closed by the end package."""
    body = b"".join(packages) + package(PACKAGE_END, b"")
    return guid.bytes_le + struct.pack("<I", _LIST_HEADER_SIZE + len(body)) + body
