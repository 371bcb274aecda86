"""Reads and writes the UEFI variables in the board's variable flash (vars.fd).

The firmware never rewrites a record. It marks the old one as about to go, appends the new one and then marks the old
one as deleted, so a store also holds dead and half-written records. A full store is compacted by way of a spare area
further on in the flash.
"""

import struct
from collections.abc import Iterator
from dataclasses import dataclass
from uuid import UUID

from tools.binary import align_up, from_ucs2z, pad, ucs2z
from tools.errors import ToolError
from tools.volume import ERASED, read_volume_header

GLOBAL_VARIABLE = UUID("8BE4DF61-93CA-11D2-AA0D-00E098032B8C")

NON_VOLATILE = 0x1
BOOTSERVICE_ACCESS = 0x2
RUNTIME_ACCESS = 0x4

_AUTHENTICATED_STORE = UUID("AAF32C78-947B-439A-A180-2E144EC37792")
_STORE_HEADER = struct.Struct("<16sI8x")

# The start mark, the state, the attributes, the authentication fields, the sizes of name and data, the GUID.
_RECORD_HEADER = struct.Struct("<HBxI28sII16s")
_RECORD_START = 0x55AA
_RECORD_ALIGNMENT = 4

_STATE_UNWRITTEN = 0xFF
_STATE_ADDED = 0x3F
_STATE_BEING_REPLACED = 0x3E


@dataclass(frozen=True)
class Variable:
    name: str
    guid: UUID
    attributes: int
    data: bytes
    authentication: bytes = bytes(28)  # The count, time stamp and key index of an authenticated variable.


class VariableStore:
    """The live variables of a flash image, as the firmware would find them at its next start."""

    def __init__(self, image: bytes) -> None:
        _, store = read_volume_header(image)
        signature, size = _STORE_HEADER.unpack_from(image, store)
        if signature != _AUTHENTICATED_STORE.bytes_le or store + size > len(image):
            raise ToolError("the flash image holds no variable store")
        self._image = image
        self._start = store + _STORE_HEADER.size
        self._end = store + size
        self._variables: dict[tuple[str, UUID], Variable] = {}
        for state, variable in _records(image[self._start : self._end]):
            key = variable.name, variable.guid
            # A record that was being replaced still counts if its successor was never completed.
            if state == _STATE_ADDED or (state == _STATE_BEING_REPLACED and key not in self._variables):
                self._variables[key] = variable

    def __iter__(self) -> Iterator[Variable]:
        return iter(self._variables.values())

    def get(self, name: str, guid: UUID = GLOBAL_VARIABLE) -> Variable | None:
        return self._variables.get((name, guid))

    def set(
        self,
        name: str,
        guid: UUID = GLOBAL_VARIABLE,
        data: bytes = b"",
        attributes: int = NON_VOLATILE | BOOTSERVICE_ACCESS | RUNTIME_ACCESS,
    ) -> None:
        """Creates or replaces a variable. As in UEFI, empty data deletes it."""
        if not attributes & NON_VOLATILE:
            raise ToolError(f"{name} is volatile, so the flash cannot hold it")
        if data:
            self._variables[name, guid] = Variable(name, guid, attributes, bytes(data))
        else:
            self.delete(name, guid)

    def delete(self, name: str, guid: UUID = GLOBAL_VARIABLE) -> None:
        """Deletes a variable if it exists."""
        self._variables.pop((name, guid), None)

    def to_bytes(self) -> bytes:
        """Returns the whole flash image, with a compacted store."""
        records = b"".join(map(_record, self))
        room = self._end - self._start
        if len(records) > room:
            raise ToolError(f"the variables need {len(records):,} bytes, but the store holds {room:,}")
        return self._image[: self._start] + records.ljust(room, ERASED) + self._image[self._end :]


def _records(area: bytes) -> Iterator[tuple[int, Variable]]:
    at = 0
    while at + _RECORD_HEADER.size <= len(area):
        start, state, attributes, authentication, name_size, data_size, guid = _RECORD_HEADER.unpack_from(area, at)
        if start != _RECORD_START:
            return
        at += _RECORD_HEADER.size
        if state == _STATE_UNWRITTEN or 0xFFFFFFFF in (attributes, name_size, data_size):
            continue  # The power failed within the header; the firmware goes on right behind it.
        data_at = at + name_size
        end = data_at + data_size
        if end > len(area):
            return
        name = from_ucs2z(area[at:data_at])
        yield state, Variable(name, UUID(bytes_le=guid), attributes, area[data_at:end], authentication)
        at = align_up(end, _RECORD_ALIGNMENT)


def _record(variable: Variable) -> bytes:
    name = ucs2z(variable.name)
    header = _RECORD_HEADER.pack(
        _RECORD_START,
        _STATE_ADDED,
        variable.attributes,
        variable.authentication,
        len(name),
        len(variable.data),
        variable.guid.bytes_le,
    )
    return pad(header + name + variable.data, _RECORD_ALIGNMENT, ERASED)
