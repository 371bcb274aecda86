"""Boot#### and Key#### values and their device paths, as an operating system would write and read them."""

import struct
import zlib
from dataclasses import dataclass

ACTIVE = 0x1
HIDDEN = 0x8

END_NODE = b"\x7f\xff\x04\x00"


def utf16z(text: str) -> bytes:
    return (text + "\0").encode("utf-16-le")


def node(kind: int, subtype: int, payload: bytes) -> bytes:
    return struct.pack("<BBH", kind, subtype, 4 + len(payload)) + payload


def file_node(name: str) -> bytes:
    return node(4, 4, utf16z(name))


def path(*nodes: bytes) -> bytes:
    return b"".join(nodes) + END_NODE


@dataclass
class LoadOption:
    description: str
    file_path: bytes
    optional_data: bytes = b""
    attributes: int = ACTIVE

    def to_bytes(self) -> bytes:
        header = struct.pack("<IH", self.attributes, len(self.file_path))
        return header + utf16z(self.description) + self.file_path + self.optional_data

    @classmethod
    def parse(cls, stored: bytes) -> "LoadOption":
        attributes, path_size = struct.unpack_from("<IH", stored)
        end = next(at for at in range(6, len(stored), 2) if stored[at : at + 2] == b"\0\0")
        rest = stored[end + 2 :]
        return cls(stored[6:end].decode("utf-16-le"), rest[:path_size], rest[path_size:], attributes)


def key_option(number: int, option: LoadOption, scan_code: int = 0, character: str = "\0", modifiers: int = 0) -> bytes:
    """A hot key for Boot`number`. The modifiers are bits 8 to 13 of the key data: shift, control, alt and so on."""
    one_key = 1 << 30
    return struct.pack("<IIHHH", one_key | modifiers, zlib.crc32(option.to_bytes()), number, scan_code, ord(character))
