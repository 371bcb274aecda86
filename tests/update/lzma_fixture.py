"""Writes a section stream packed with LZMA in the "alone" layout, as the board's flash image packs its volumes.

The stream holds a raw section and then a PE32 section with the text that the tests look for. Like the flash image,
the packed data gives its unpacked size in the header and also ends with an end mark.
"""

import lzma
import struct
import sys

_RAW = 0x19
_PE32 = 0x10
_HEADER = struct.Struct("<5sQ")  # The coder's properties and dictionary size, then the unpacked size.


def _section(kind: int, data: bytes) -> bytes:
    return struct.pack("<I", (4 + len(data)) | kind << 24) + data + bytes(-len(data) % 4)


def main() -> None:
    stream = _section(_RAW, bytes(range(256)) * 12) + _section(_PE32, b"driver packed with LZMA")
    packed = lzma.compress(stream, lzma.FORMAT_ALONE, filters=[{"id": lzma.FILTER_LZMA1, "preset": 6}])
    properties, _ = _HEADER.unpack_from(packed)
    with open(sys.argv[1], "wb") as output:
        output.write(_HEADER.pack(properties, len(stream)) + packed[_HEADER.size :])


if __name__ == "__main__":
    main()
