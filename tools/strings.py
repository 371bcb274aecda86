r"""The string compiler: from one UTF-8 source for each language to HII string packages and a header of ids.

A string set is a folder of `<language>.txt` files. Each line is empty, a comment or a text:

    # Boot messages
    0x0123 NoBootOption "No option to boot to.\r\n"

The escapes are \n, \r, \t, \e (ESC), \", \\ and \uXXXX. Id 1 is the language's own name. The first language is the
reference: every other one has the same ids and names, and its texts take the same format arguments.
"""

import re
from collections.abc import Sequence
from dataclasses import dataclass
from pathlib import Path
from uuid import UUID

from tools import hii
from tools.errors import ToolError

LANGUAGES = ("en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR")

_HIGHEST_ID = 0xFFFE  # 0xFFFF stands for "no string".
_ENTRY = re.compile(r'(0x[0-9A-Fa-f]+|[1-9][0-9]*)\s+([A-Z][A-Za-z0-9]*)\s+"((?:[^"\\]|\\.)*)"\s*(?:#.*)?')
_ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|.)")
_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "e": "\x1b", '"': '"', "\\": "\\"}
_CONVERSION = re.compile(r"%%|%[-+,]*([0-9.*]*)([lL]*[a-zA-Z])")
_GENERATED = "// Made by the string compiler. Change the texts, not this file.\n#pragma once\n"


@dataclass(frozen=True)
class Entry:
    """One text in one language."""

    id: int
    name: str
    text: str
    place: str  # "file:line", for messages


@dataclass(frozen=True)
class StringSet:
    """The checked texts of every language, by language code and then by name."""

    languages: dict[str, dict[str, Entry]]

    def ids(self) -> dict[str, int]:
        """Returns the id of each name, in the order of the ids."""
        reference = next(iter(self.languages.values()))
        return {entry.name: entry.id for entry in sorted(reference.values(), key=lambda entry: entry.id)}

    def text(self, language: str, name: str) -> str:
        """Returns one text, with its escapes resolved."""
        return self.languages[language][name].text

    def packages(self) -> list[bytes]:
        """Returns one HII string package for each language."""
        return [
            hii.string_package(language, {entry.id: entry.text for entry in entries.values()})
            for language, entries in self.languages.items()
        ]

    def package_list(self, guid: UUID) -> bytes:
        """Returns an HII package list that holds nothing but the string packages."""
        return hii.package_list(guid, self.packages())

    def header(self, namespace: str) -> str:
        """Returns the C++ header of named ids. It holds no text, so rewording recompiles nothing."""
        ids = "".join(f"inline constexpr EFI_STRING_ID k{name} = 0x{id:04X};\n" for name, id in self.ids().items())
        return _cpp_header('"platform/uefi/hii.h"', namespace, ids)


def package_list_header(namespace: str, package_list: bytes) -> str:
    """Returns a C++ header with a package list as an array, for code that has no PE resource to take it from."""
    return _cpp_header("<cstdint>", namespace, byte_array("kPackageList", package_list))


def byte_array(name: str, data: bytes) -> str:
    """Returns the C++ definition of an array."""
    rows = "".join(f"    {','.join(map(str, data[at:at + 24]))},\n" for at in range(0, len(data), 24))
    return f"alignas(8) inline constexpr uint8_t {name}[] = {{\n{rows}}};\n"


def load_string_set(folder: Path, languages: Sequence[str] = LANGUAGES) -> StringSet:
    """Reads and checks the sources in `folder`."""
    loaded: dict[str, dict[str, Entry]] = {}
    for language in languages:
        source = folder / f"{language}.txt"
        loaded[language] = _parse_source(source)
        _check_translation(source, loaded[language], loaded[languages[0]])
    return StringSet(loaded)


def _cpp_header(include: str, namespace: str, body: str) -> str:
    return f"{_GENERATED}\n#include {include}\n\nnamespace {namespace} {{\n\n{body}\n}}  // namespace {namespace}\n"


def _parse_source(source: Path) -> dict[str, Entry]:
    try:
        lines = source.read_text(encoding="utf-8-sig").split("\n")
    except UnicodeDecodeError as error:
        raise ToolError(f"{source}: byte {error.start} is not UTF-8") from error

    by_name: dict[str, Entry] = {}
    by_id: dict[int, Entry] = {}
    for number, line in enumerate(map(str.strip, lines), start=1):
        if not line or line.startswith("#"):
            continue
        entry = _parse_entry(line, f"{source}:{number}")
        if entry.id in by_id:
            raise ToolError(f"{entry.place}: id 0x{entry.id:04X} already belongs to {by_id[entry.id].name}")
        if entry.name in by_name:
            raise ToolError(f"{entry.place}: {entry.name} already names id 0x{by_name[entry.name].id:04X}")
        by_name[entry.name] = by_id[entry.id] = entry
    if hii.LANGUAGE_NAME_ID not in by_id:
        raise ToolError(f"{source}: id 1, the language's own name, is missing")
    return by_name


def _parse_entry(line: str, place: str) -> Entry:
    match = _ENTRY.fullmatch(line)
    if not match:
        raise ToolError(f'{place}: expected an id, a name and a text, as in: 0x2000 SaveChanges "Save changes"')
    string_id = int(match[1], 0)
    if not 1 <= string_id <= _HIGHEST_ID:
        raise ToolError(f"{place}: id {match[1]} is not between 1 and 0x{_HIGHEST_ID:X}")
    return Entry(string_id, match[2], unescape(match[3], place), place)


def unescape(quoted: str, place: str) -> str:
    """Resolves the escapes of a quoted text."""

    def resolve(escape: re.Match[str]) -> str:
        if len(escape[1]) > 1:
            return chr(int(escape[1][1:], 16))
        if escape[1] not in _ESCAPES:
            raise ToolError(f"{place}: unknown escape {escape[0]}")
        return _ESCAPES[escape[1]]

    text = _ESCAPE.sub(resolve, quoted)
    for code in map(ord, text):
        if code == 0 or code > 0xFFFF or 0xD800 <= code <= 0xDFFF:
            raise ToolError(f"{place}: a UCS-2 string cannot hold U+{code:04X}")
    return text


def _format_arguments(text: str) -> list[str]:
    """Lists what a text takes from the argument list. Widths may differ between languages; a `*` is an argument."""
    return [f"%{'*' * width.count('*')}{kind}" for width, kind in _CONVERSION.findall(text) if kind]


def _check_translation(source: Path, entries: dict[str, Entry], reference: dict[str, Entry]) -> None:
    for name, original in reference.items():
        entry = entries.get(name)
        if entry is None or (original.text and not entry.text):
            raise ToolError(f"{source}: no translation of {name} ({original.place})")
        if entry.id != original.id:
            raise ToolError(
                f"{entry.place}: {name} has id 0x{entry.id:04X}, but 0x{original.id:04X} at {original.place}"
            )
        taken, given = (" ".join(_format_arguments(each.text)) or "nothing" for each in (entry, original))
        if taken != given:
            raise ToolError(f"{entry.place}: {name} formats {taken}, but {given} at {original.place}")
    for name, entry in entries.items():
        if name not in reference:
            raise ToolError(f"{entry.place}: {name} is not in the reference language")
