"""update_signer keeps the build's key for good and signs only update files that are laid out in full."""

import os
import stat
import struct
import subprocess
from pathlib import Path

import pytest
from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PrivateKey
from cryptography.hazmat.primitives.serialization import Encoding, PublicFormat

BUILD = Path(os.environ.get("BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
SIGNER = BUILD / "update_signer"
IDENTITY_OFFSET = 96


def run(*arguments) -> subprocess.CompletedProcess:
    return subprocess.run([SIGNER, *arguments], capture_output=True, text=True, check=False)


def laid_out(image: bytes) -> bytes:
    header = struct.pack("<16s8sIH2x", bytes(16), bytes(8), 160 + len(image), 160)
    return header + bytes(64) + b"QYUPDATE" + bytes(56) + image


def test_a_key_is_made_once_for_its_owner_alone_and_then_kept(tmp_path):
    seed = tmp_path / "key.seed"
    assert run("seed", seed).returncode == 0
    made = seed.read_bytes()
    assert len(made) == 32 and stat.S_IMODE(seed.stat().st_mode) == 0o600
    assert run("seed", seed).returncode == 0
    assert seed.read_bytes() == made
    # A file that is no key is neither kept nor replaced.
    seed.write_bytes(b"short")
    assert run("seed", seed).returncode != 0
    assert seed.read_bytes() == b"short"


def test_the_signature_and_the_public_key_are_standard_ed25519(tmp_path):
    seed = tmp_path / "key.seed"
    run("seed", seed)
    update = tmp_path / "update.cap"
    update.write_bytes(laid_out(b"image" * 100))
    assert run("sign", seed, update).returncode == 0
    header = tmp_path / "key.h"
    assert run("public", seed, header).returncode == 0

    signed, unsigned = update.read_bytes(), laid_out(b"image" * 100)
    public_key = Ed25519PrivateKey.from_private_bytes(seed.read_bytes()).public_key()
    public_key.verify(signed[32:IDENTITY_OFFSET], signed[IDENTITY_OFFSET:])  # Raises when it does not verify.
    # Only the signature's bytes were filled in.
    assert signed[:32] + signed[IDENTITY_OFFSET:] == unsigned[:32] + unsigned[IDENTITY_OFFSET:]
    raw = public_key.public_bytes(Encoding.Raw, PublicFormat.Raw)
    assert ", ".join(f"0x{byte:02x}" for byte in raw) in header.read_text()


@pytest.mark.parametrize("content", [b"", laid_out(b"image")[:100], laid_out(b"image") + b"more"])
def test_a_file_that_is_not_laid_out_in_full_is_left_unsigned(tmp_path, content):
    seed = tmp_path / "key.seed"
    run("seed", seed)
    update = tmp_path / "update.cap"
    update.write_bytes(content)
    assert run("sign", seed, update).returncode != 0
    assert update.read_bytes() == content
