"""The board's flash driver on the virtual board, called directly by the flash probe with \\UPDATE.CAP of a USB drive."""

import random
import struct
import subprocess
import uuid
from pathlib import Path

import pytest
from harness import images

CODE_FLASH_SIZE = 0x37C000
CAPSULE_GUID = uuid.UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D")
IMAGE_OFFSET = 160
SIGNER = images.BUILD_DIR / "update_signer"
FLASH_RESULT = r'flash probe: Flash = (\d+) in (\d+) ms, (\d+) steps of (\d+), counter (\d+), error "([^"]*)"'
PROBE_VARIABLE = uuid.UUID("0E3B7C52-8F41-4A69-B2D5-93C4A1E07F68")


def build_setting(name: str) -> str:
    for line in (images.BUILD_DIR / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(f"{name}:"):
            return line.partition("=")[2]
    raise AssertionError(f"the build has no setting {name}")


def update_file(image: bytes, seed: Path, folder: Path) -> bytes:
    """An update for this board, laid out in the test's own folder and then signed with the signer of the build."""
    header = struct.pack("<16s8sIH2x", CAPSULE_GUID.bytes_le, bytes(8), IMAGE_OFFSET + len(image), IMAGE_OFFSET)
    model = build_setting("FIRMWARE_MODEL").encode()
    identity = struct.pack("<8s24s4s4s12sI8x", b"QYUPDATE", model, b"40", b"09", b"06/21/2018", len(image))
    path = folder / "update.cap"
    path.write_bytes(header + bytes(64) + identity + image)
    subprocess.run([SIGNER, "sign", seed, path], check=True)
    return path.read_bytes()


def other_key(folder: Path) -> Path:
    seed = folder / "other.seed"
    subprocess.run([SIGNER, "seed", seed], check=True)
    return seed


def run_probe(machine, file: bytes) -> tuple[int, tuple, bytes]:
    """What Check and Flash answered, and the code flash as it was at power-on."""
    machine.add_driver("flash_probe")
    machine.set_variable("Timeout", struct.pack("<H", 0xFFFF))  # The probe starts while the board waits for a key.
    machine.add_usb_drive({"UPDATE.CAP": file})
    machine.power_on()
    before = machine.code_flash.read_bytes()
    checked = int(machine.wait_for_trace(r"flash probe: Check = (\d+)")[1])
    flashed = machine.wait_for_trace(FLASH_RESULT).groups()
    machine.power_off()
    return checked, flashed, before


def test_the_driver_writes_a_signed_update_into_the_code_flash_and_leaves_the_variables(machine, tmp_path):
    image = random.Random(1).randbytes(CODE_FLASH_SIZE)
    machine.set_variable("ProbeMark", b"kept", PROBE_VARIABLE)
    checked, (result, milliseconds, steps, start, counter, error), _ = run_probe(
        machine, update_file(image, Path(build_setting("UPDATE_SIGNING_KEY")), tmp_path)
    )
    assert checked == 0
    assert (result, error) == ("0", "")
    assert int(steps) == int(start) > 0 and counter == "0"
    assert machine.code_flash.read_bytes() == image
    assert machine.variable("ProbeMark", PROBE_VARIABLE) == b"kept"
    print(f"the bare driver wrote the code flash in {milliseconds} ms")


@pytest.mark.parametrize(
    ("case", "checked", "error"),
    [
        ("another key", 1, "The file is not a signed firmware update for this board."),
        ("write protection", 0, "The flash chip is write-protected."),
    ],
)
def test_a_refused_or_failed_write_says_why_and_leaves_the_flash(machine, tmp_path, case, checked, error):
    image = random.Random(2).randbytes(CODE_FLASH_SIZE)
    key = other_key(tmp_path) if case == "another key" else Path(build_setting("UPDATE_SIGNING_KEY"))
    machine.code_flash_read_only = case == "write protection"
    answer, flashed, before = run_probe(machine, update_file(image, key, tmp_path))
    assert answer == checked
    assert (flashed[0], flashed[5]) == ("1", error)
    assert machine.code_flash.read_bytes() == before
