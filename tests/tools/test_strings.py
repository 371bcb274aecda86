"""The string compiler."""

import struct
import subprocess
import sys
from pathlib import Path
from uuid import UUID

import pytest

from tools.errors import ToolError
from tools.strings import load_string_set

GUID = UUID("01234567-89AB-CDEF-0123-456789ABCDEF")
LANGUAGES = ["en-US", "fr-FR"]


def write_sources(folder, english, french):
    for language, lines in zip(LANGUAGES, (english, french)):
        (folder / f"{language}.txt").write_text(f'1 LanguageName "{language[0]}"\n{lines}\n', encoding="utf-8")


def run_compiler(folder):
    command = [sys.executable, "-m", "tools", "strings", folder, "--guid", str(GUID), "--languages", *LANGUAGES]
    command += ["--header", folder / "ids.h", "--package-list", folder / "list.hii"]
    return subprocess.run(command, cwd=Path(__file__).resolve().parents[2], capture_output=True, text=True)


def test_package_list_has_the_texts_at_their_ids(tmp_path):
    lines = '# Heading\n0x0200 Far "é"  # Out of order\n4 Near " \\e\\r\\n\\"#\\u4E2D "'
    write_sources(tmp_path, lines, lines)

    def package(code):
        def text(value):
            return b"\x14" + value.encode("utf-16-le") + b"\0\0"

        body = struct.pack("<II32xH", 52, 52, 1) + code.encode() + b"\0" + text(code[0])
        body += b"\x22\x02" + text(' \x1b\r\n"#中 ') + b"\x21\xfb\x01" + text("é") + b"\0"
        return struct.pack("<HxB", 4 + len(body), 4) + body

    packages = package("en-US") + package("fr-FR") + b"\x04\0\0\xdf"
    expected = GUID.bytes_le + struct.pack("<I", 20 + len(packages)) + packages
    assert load_string_set(tmp_path, LANGUAGES).package_list(GUID) == expected


@pytest.mark.parametrize(
    "english, french, message",
    [
        ('2 A "a"', "", "fr-FR.txt: no translation of A"),
        ('2 A "a"', '2 A ""', "no translation of A"),
        ("", '2 A "a"', "fr-FR.txt:2: A is not in the reference"),
        ('2 A "a"', '3 A "a"', "A has id 0x0003, but 0x0002"),
        ('2 A "a"\n2 B "b"', "", "en-US.txt:3: id 0x0002 already belongs to A"),
        ('2 A "a"\n3 A "b"', "", "A already names id 0x0002"),
        ('2 A "%s %d"', '2 A "%d %s"', "A formats %d %s, but %s %d"),
        ('2 A "%ld"', '2 A "%d"', "A formats %d, but %ld"),
        ('2 A "%*d"', '2 A "%4d"', "A formats %d, but %\\*d"),
        ('2 A "%d"', '2 A "%%d"', "A formats nothing"),
        ('2 A "\\q"', "", "unknown escape"),
        ('2 A "😀"', "", "cannot hold U\\+1F600"),
        ('0xFFFF A "a"', "", "not between"),
        ('2 A "a"b"', "", "expected an id"),
    ],
)
def test_faulty_sources_are_refused(tmp_path, english, french, message):
    write_sources(tmp_path, english, french)
    with pytest.raises(ToolError, match=message):
        load_string_set(tmp_path, LANGUAGES)


def test_rewording_leaves_the_header_alone_and_a_fault_is_one_line(tmp_path):
    write_sources(tmp_path, '2 Duty "%3d%%"', '2 Duty "%d %%"')
    assert run_compiler(tmp_path).returncode == 0
    assert "kDuty = 0x0002;" in (tmp_path / "ids.h").read_text()
    written = (tmp_path / "ids.h").stat().st_mtime_ns

    write_sources(tmp_path, '2 Duty "Duty %d"', '2 Duty "Cycle %d"')
    assert run_compiler(tmp_path).returncode == 0
    assert "Cycle".encode("utf-16-le") in (tmp_path / "list.hii").read_bytes()
    assert (tmp_path / "ids.h").stat().st_mtime_ns == written

    write_sources(tmp_path, '2 Duty "%d"', "")
    failed = run_compiler(tmp_path)
    assert failed.returncode == 1 and len(failed.stderr.splitlines()) == 1
