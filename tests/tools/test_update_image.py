"""The update file that the build writes: this same firmware under the update's version, behind a signed header."""

import os
import re
import struct
import subprocess
from pathlib import Path
from uuid import UUID

import pytest

from tools.errors import ToolError
from tools.firmware_file import SectionType
from tools.flash import FlashImage
from tools.update_image import Identity, lay_out, read_identity, sign, signature

BUILD = Path(os.environ.get("BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
FIRMWARE = BUILD / "firmware"
PRODUCT = "front_end"
FLASH_DRIVER = "flash_driver"
# As the build's settings have them by default.
RESIDENT = Identity("TERNA K9Z0M-V", "4008", "04/13/2018")
UPDATE = Identity("TERNA K9Z0M-V", "4009", "06/21/2018")


def test_the_header_says_what_the_image_is_and_how_long_it_is():
    update = lay_out(b"IMAGE", UPDATE)
    assert len(update) == 165 and update[160:] == b"IMAGE"
    guid, unused, file_length, image_offset, padding = struct.unpack_from("<16s8sIH2s", update)
    assert (UUID(bytes_le=guid), unused, file_length, image_offset, padding) == (
        UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D"),
        bytes(8),
        165,
        160,
        bytes(2),
    )
    assert signature(update) == bytes(64)
    assert update[96:160] == (
        b"QYUPDATE" + b"TERNA K9Z0M-V".ljust(24, b"\0") + b"40\0\0" + b"09\0\0" + b"06/21/2018\0\0"
    ) + struct.pack("<I", 5) + bytes(8)
    assert read_identity(update) == (UPDATE, b"IMAGE")


@pytest.mark.parametrize(
    "identity, complaint",
    [
        (Identity("M" * 24, "4009", "06/21/2018"), "model .* too long"),
        (Identity("M", "409", "06/21/2018"), "four digits"),
        (Identity("M", "4009", "2018-06-21 noon"), "date .* too long"),
    ],
)
def test_fields_that_do_not_fit_are_refused(identity, complaint):
    with pytest.raises(ToolError, match=complaint):
        lay_out(b"", identity)


def identity_said_by(program: bytes, elf: Path) -> Identity:
    """What a PE program says it is: the texts that its gFirmwareIdentity points to, where its ELF link put them."""
    listing = subprocess.run(["llvm-nm-16", "--defined-only", elf], capture_output=True, text=True, check=True).stdout
    (address,) = (int(line.split()[0], 16) for line in listing.splitlines() if line.endswith(" gFirmwareIdentity"))
    headers = struct.unpack_from("<I", program, 0x3C)[0]
    count, optional_size = struct.unpack_from("<2xH12xH", program, headers + 4)
    table = headers + 24 + optional_size
    sections = [struct.unpack_from("<8x4xIII", program, table + 40 * number) for number in range(count)]

    def at(address: int, size: int) -> bytes:
        for start, stored, offset in sections:
            if start <= address < start + stored:
                return program[offset + address - start :][:size]
        raise AssertionError(f"{elf.name} holds nothing at {address:#x}")

    pointers = struct.unpack("<4Q", at(address, 32))
    model, major, minor, date = (at(pointer, 32).partition(b"\0")[0].decode() for pointer in pointers)
    return Identity(model, major + minor, date)


def versioned_programs(image: FlashImage) -> dict[str, bytes]:
    """The programs in the image that say which firmware they belong to, by the names of their links."""
    files = {"driver": image.find(PRODUCT), "flash_driver": image.find(FLASH_DRIVER)}
    return {name: next(s.data for s in file.sections if s.type == SectionType.PE32) for name, file in files.items()}


def test_the_built_update_is_this_firmware_as_the_next_version():
    update = (FIRMWARE / "update.CAP").read_bytes()
    resident_flash = (FIRMWARE / "code.fd").read_bytes()
    identity, image = read_identity(update)
    assert identity == UPDATE
    assert len(image) == len(resident_flash)

    resident, carried = FlashImage(resident_flash), FlashImage(image)
    assert [file.guid for file in carried.files] == [file.guid for file in resident.files]
    different = {file.name for old, file in zip(resident.files, carried.files) if old != file}
    resident_programs, carried_programs = versioned_programs(resident), versioned_programs(carried)
    assert different == {PRODUCT, FLASH_DRIVER}
    for name, program in resident_programs.items():
        assert identity_said_by(program, BUILD / "images" / f"{name}.elf") == RESIDENT
        assert identity_said_by(carried_programs[name], BUILD / "images" / f"{name}_update.elf") == UPDATE


def test_the_built_update_is_signed_with_the_builds_key(tmp_path):
    update = (FIRMWARE / "update.CAP").read_bytes()
    (key,) = re.findall(r"^UPDATE_SIGNING_KEY:FILEPATH=(.*)$", (BUILD / "CMakeCache.txt").read_text(), re.MULTILINE)
    unsigned = tmp_path / "update.CAP"
    unsigned.write_bytes(update[:32] + bytes(64) + update[96:])
    sign(unsigned, BUILD / "update_signer", Path(key))
    # Ed25519 signatures are deterministic: signing the file again gives the same bytes.
    assert signature(update) != bytes(64) and unsigned.read_bytes() == update
