"""Chooses the graphics modes that the board offers."""

import struct
import uuid

HIDDEN_MODES_GUID = uuid.UUID("A17E5D38-9C06-4B72-8F4D-E2B3906C51A8")


def hide_modes(machine, *sizes: tuple[int, int]) -> None:
    """From the next power-on the board hides these modes, and no longer 1024 x 600 unless it is among them."""
    data = b"".join(struct.pack("<HH", *size) for size in sizes or [(0, 0)])  # A variable cannot be empty.
    machine.set_variable("HiddenDisplayModes", data, guid=HIDDEN_MODES_GUID)
