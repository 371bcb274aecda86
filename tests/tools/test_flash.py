"""Firmware files, the code flash and the variable flash."""

import random
from pathlib import Path
from uuid import UUID

import pytest

from tools.errors import ToolError
from tools.firmware_file import FirmwareFile, data_file, driver_file, freeform_section, raw_section
from tools.flash import FlashImage
from tools.variable_store import VariableStore

STOCK = Path("/usr/share/OVMF")
A, B, C = (UUID(int=number) for number in (0xA, 0xB, 0xC))


@pytest.fixture
def image():
    """The stock image with only its first few early modules, which packs quickly."""
    image = FlashImage((STOCK / "OVMF_CODE_4M.fd").read_bytes())
    for file in image.files[3:]:
        image.remove(file.guid)
    return image


def test_sections_are_aligned_but_the_last_is_not_padded():
    file = driver_file(A, "ab", b"MZ!", depex=[B, C], sections=[freeform_section(C, b"x")])
    assert file.data == (
        (b"\x28\0\0\x13" + b"\x02" + B.bytes_le + b"\x02" + C.bytes_le + b"\x03\x08")
        + (b"\x07\0\0\x10" + b"MZ!\0")
        + (b"\x15\0\0\x18" + C.bytes_le + b"x\0\0\0")
        + (b"\x0a\0\0\x15" + b"a\0b\0\0\0")
    )
    with pytest.raises(ToolError, match="damaged"):
        FirmwareFile.parse(file.to_bytes()[:-1])


def test_a_packed_image_can_be_changed_again(image):
    image.add(driver_file(A, "first", b"odd"))
    image.add(data_file(B, "second", [raw_section(b"data")]))
    packed = image.pack(quick=True)
    stock = (STOCK / "OVMF_CODE_4M.fd").read_bytes()
    assert len(packed) == len(stock) and packed[-0x34000:] == stock[-0x34000:]

    again = FlashImage(packed)
    assert again.files == image.files
    again.remove("first")
    with pytest.raises(ToolError, match="no files called first"):
        again.remove("first")
    with pytest.raises(ToolError, match="GUID of another file"):
        again.add(data_file(B, "third", []))


@pytest.mark.parametrize("size, place", [(3_500_000, "the flash"), (13_000_000, "the unpacked driver volume")])
def test_an_image_that_does_not_fit_is_refused(image, size, place):
    image.add(data_file(A, "noise", [raw_section(random.Random(1).randbytes(size))]))
    with pytest.raises(ToolError, match=f"no longer fits: [0-9,]+ bytes too many for {place}"):
        image.pack()


def test_variables_written_by_the_firmware_survive_a_change():
    store = VariableStore((STOCK / "OVMF_VARS_4M.ms.fd").read_bytes())
    key = store.get("PK")
    assert key.attributes == 0x27 and any(key.authentication)
    store.set("Odd", A, b"abc", attributes=3)
    store.delete("KEK")

    again = VariableStore(store.to_bytes())
    assert list(again) == list(store)
    assert (again.get("PK"), again.get("KEK"), again.get("Odd"), again.get("Odd", A).data) == (key, None, None, b"abc")
    again.set("Large", A, bytes(300_000))
    with pytest.raises(ToolError, match="the store holds"):
        again.to_bytes()


@pytest.mark.parametrize(
    "old_state, new_state, expected",
    [(0x3C, 0x3F, b"new"), (0x3E, 0x3F, b"new"), (0x3E, 0x7F, b"old"), (0x3C, 0x3D, None)],
    ids=["replaced", "old record not yet deleted", "new record unfinished", "deleted"],
)
def test_the_record_that_counts_is_the_one_the_firmware_would_take(old_state, new_state, expected):
    store = VariableStore((STOCK / "OVMF_VARS_4M.fd").read_bytes())
    store.set("X", A, b"old")
    store.set("Y", A, b"new")
    flash = bytearray(store.to_bytes().replace(b"Y\0\0\0new", b"X\0\0\0new"))
    for data, state in (b"old", old_state), (b"new", new_state):
        flash[flash.index(b"X\0\0\0" + data) - 58] = state

    variable = VariableStore(bytes(flash)).get("X", A)
    assert (variable and variable.data) == expected
