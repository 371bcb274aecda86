"""The update file of the virtual board: a code flash image behind a header that says what it is and is signed.

    0    the capsule header: its GUID, 8 bytes unused, the file's length, where the image starts
    30   2 zero bytes
    32   the signature, 64 bytes, of everything from the identity to the end of the file
    96   the identity: a magic, the model, the two halves of the version, the date, the image's length
    160  the code flash image

The flash driver, which checks and writes the file, reads the same layout.
"""

import struct
import subprocess
from dataclasses import dataclass
from pathlib import Path
from uuid import UUID

from tools.errors import ToolError

CAPSULE_GUID = UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D")
IDENTITY_MAGIC = b"QYUPDATE"
SIGNATURE_SIZE = 64

_CAPSULE_HEADER = struct.Struct("<16s8sIH2x")
_IDENTITY = struct.Struct("<8s24s4s4s12sI8x")
_SIGNATURE_OFFSET = _CAPSULE_HEADER.size
IDENTITY_OFFSET = _SIGNATURE_OFFSET + SIGNATURE_SIZE
IMAGE_OFFSET = IDENTITY_OFFSET + _IDENTITY.size


@dataclass(frozen=True)
class Identity:
    """What an update file says it is. The texts are ASCII."""

    model: str
    version: str  # Four digits: "4009" is shown as the halves "40" and "09".
    date: str  # MM/DD/YYYY


def _text(value: str, size: int, what: str) -> bytes:
    encoded = value.encode("ascii", errors="replace")
    if len(encoded) >= size:
        raise ToolError(f"the {what} {value!r} is too long for an update file: at most {size - 1} characters")
    return encoded


def lay_out(image: bytes, identity: Identity) -> bytes:
    """Returns the update file for a code flash image, its signature still zero."""
    if len(identity.version) != 4 or not identity.version.isdigit():
        raise ToolError(f"an update's version is four digits, not {identity.version!r}")
    header = _CAPSULE_HEADER.pack(CAPSULE_GUID.bytes_le, bytes(8), IMAGE_OFFSET + len(image), IMAGE_OFFSET)
    fields = _IDENTITY.pack(
        IDENTITY_MAGIC,
        _text(identity.model, 24, "model"),
        identity.version[:2].encode(),
        identity.version[2:].encode(),
        _text(identity.date, 12, "date"),
        len(image),
    )
    return header + bytes(SIGNATURE_SIZE) + fields + image


def read_identity(update: bytes) -> tuple[Identity, bytes]:
    """Returns what an update file says it is, and its code flash image."""
    guid, _, file_length, image_offset = _CAPSULE_HEADER.unpack_from(update)
    magic, model, major, minor, date, image_length = _IDENTITY.unpack_from(update, IDENTITY_OFFSET)
    if UUID(bytes_le=guid) != CAPSULE_GUID or magic != IDENTITY_MAGIC or image_offset != IMAGE_OFFSET:
        raise ToolError("not an update file of this board")
    if file_length != len(update) or image_length != len(update) - IMAGE_OFFSET:
        raise ToolError("the update file is not as long as its header says")

    def text(field: bytes) -> str:
        return field.partition(b"\0")[0].decode("ascii")

    return Identity(text(model), text(major) + text(minor), text(date)), update[IMAGE_OFFSET:]


def signature(update: bytes) -> bytes:
    return update[_SIGNATURE_OFFSET:IDENTITY_OFFSET]


def sign(path: Path, signer: Path, key: Path) -> None:
    """Fills in the signature of the update file at `path` with the signer program and the key's seed."""
    result = subprocess.run([signer, "sign", key, path], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise ToolError(f"{signer} could not sign {path}: {result.stderr.strip() or result.returncode}")
