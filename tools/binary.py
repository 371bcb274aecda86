"""Small helpers for laying out binary data."""


def align_up(value: int, alignment: int) -> int:
    """Returns the first multiple of `alignment` that is not below `value`."""
    return value + -value % alignment


def pad(data: bytes, alignment: int, fill: bytes = b"\0") -> bytes:
    """Returns `data` lengthened with `fill` to a multiple of `alignment`."""
    return data.ljust(align_up(len(data), alignment), fill)


def u24(value: int) -> bytes:
    """Encodes the three-byte size of a section, a file or an HII package."""
    return value.to_bytes(3, "little")


def ucs2z(text: str) -> bytes:
    """Encodes a text as UEFI stores it: two bytes to a character, with a terminator."""
    return (text + "\0").encode("utf-16-le")


def from_ucs2z(data: bytes) -> str:
    """Decodes a stored text up to its terminator."""
    return data.decode("utf-16-le", errors="replace").partition("\0")[0]
