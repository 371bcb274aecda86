"""ELF to PE32+, on a program from the real linker and judged by LLVM's reader of PE files."""

import re
import struct
import subprocess
from pathlib import Path

import pytest

from tools.errors import ToolError
from tools.pe import Subsystem, convert_elf

PROGRAM = """
.text; .globl _start; nop; _start: ret
.section .rodata; text: .asciz "text"
.data; .quad 7, text + 1; .skip 0x1000; .quad _start
.bss; .skip 0x5000
"""

SCRIPT = """
PHDRS {{ code PT_LOAD FLAGS({code_flags}); constants PT_LOAD FLAGS(4); data PT_LOAD FLAGS(6); }}
SECTIONS {{
  .text {code:#x} : {{ *(.text) }} :code
  .rodata {constants:#x} : {{ *(.rodata) }} :constants
  .data 0x3000 : {{ *(.data) }} :data
}}
"""


def link(folder, code=0x1000, constants=0x2000, code_flags=5):
    (folder / "a.s").write_text(PROGRAM)
    (folder / "a.ld").write_text(SCRIPT.format(code=code, constants=constants, code_flags=code_flags))
    for command in "clang-16 -c a.s", "ld.lld-16 -static -pie --no-dynamic-linker -z norelro -T a.ld a.o -o a.elf":
        subprocess.run(command.split(), cwd=folder, check=True)
    return (folder / "a.elf").read_bytes()


def test_image_keeps_addresses_rights_and_pointers(tmp_path):
    image = convert_elf(link(tmp_path), "a.elf", Subsystem.APPLICATION, b"packages")
    (tmp_path / "a.efi").write_bytes(image)
    command = "llvm-readobj-16 --file-headers --sections --coff-basereloc --coff-resources a.efi"
    report = subprocess.run(command.split(), cwd=tmp_path, check=True, capture_output=True, text=True).stdout

    for expected in "AddressOfEntryPoint: 0x1001", "EFI_APPLICATION", "NX_COMPAT", "Type: HII", "|packages|":
        assert expected in report
    sections = {re.search(r"Name: (\S+)", text)[1]: text for text in report.split("Section {")[1:]}
    rights = {name: set(re.findall(r"MEM_(EXECUTE|WRITE)", text)) for name, text in sections.items()}
    assert {name: each for name, each in rights.items() if each} == {".text": {"EXECUTE"}, ".data": {"WRITE"}}

    data = {key: int(value, 0) for key, value in re.findall(r"(\w+): (0x\w+)", sections[".data"])}
    assert data["VirtualAddress"] == 0x3000 and data["VirtualSize"] >= 0x6018 and len(image) < 0x5000
    assert re.findall(r"DIR64\s+Address: (\w+)", report) == ["0x3008", "0x4010"]
    assert struct.unpack_from("<QQ4096xQ", image, data["PointerToRawData"]) == (7, 0x2001, 0x1001)


@pytest.mark.parametrize(
    "layout, message",
    [
        ({"code_flags": 7}, "both writable and executable"),
        ({"code": 0}, "after the first page"),
        ({"constants": 0x1800}, "a page of its own"),
        ({"code_flags": 4}, "entry point"),
    ],
)
def test_layouts_that_cannot_be_protected_are_refused(tmp_path, layout, message):
    with pytest.raises(ToolError, match=message):
        convert_elf(link(tmp_path, **layout), "a.elf")


def test_image_of_the_project_layout_has_only_its_own_relocation_table(tmp_path):
    """The ELF's relocation records serve only the conversion; the image holds each pointer in its base relocations."""
    (tmp_path / "a.s").write_text(PROGRAM)
    script = Path(__file__).resolve().parents[2] / "platform/runtime/image.ld"
    for command in (
        "clang-16 -c a.s",
        f"ld.lld-16 -static -pie --no-dynamic-linker -z norelro -T {script} a.o -o a.elf",
        "llvm-objcopy-16 --dump-section .rela.dyn=a.rela a.elf a.copy",
    ):
        subprocess.run(command.split(), cwd=tmp_path, check=True)
    records = (tmp_path / "a.rela").read_bytes()
    image = convert_elf((tmp_path / "a.elf").read_bytes(), "a.elf")
    (tmp_path / "a.efi").write_bytes(image)
    command = "llvm-readobj-16 --sections --coff-basereloc a.efi"
    report = subprocess.run(command.split(), cwd=tmp_path, check=True, capture_output=True, text=True).stdout

    assert len(records) == 2 * 24 and records not in image
    assert len(re.findall(r"DIR64\s+Address: \w+", report)) == 2
    assert re.findall(r"Name: (\S+)", report) == [".text", ".rdata", ".data", ".debug", ".reloc"]
