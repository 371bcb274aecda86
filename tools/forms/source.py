"""Reads a forms source into a tree of lines."""

import re
from dataclasses import dataclass, field
from pathlib import Path
from typing import NoReturn

from tools.errors import ToolError

_QUOTED = r'"(?:[^"\\]|\\.)*"'
_CODE = re.compile(rf'(?:{_QUOTED}|[^"#])*')
_WORD = re.compile(rf'(?:{_QUOTED}|[^\s"])+')
_SETTING = re.compile(r"([a-z_]+)=(.+)")


@dataclass
class Line:
    """A keyword, the words behind it and the lines below it. Words are taken one by one, and none may be left over."""

    place: str  # "file:line", for messages
    keyword: str
    words: list[str]
    children: list["Line"] = field(default_factory=list)

    def fail(self, message: str) -> NoReturn:
        raise ToolError(f"{self.place}: {message}")

    def take(self, what: str) -> str:
        """Takes the next word that is no setting."""
        return self.take_if(".*") or self.fail(f"{self.keyword} needs {what}")

    def take_if(self, pattern: str) -> str | None:
        """Takes the next word that is no setting, if it matches."""
        word = next((word for word in self.words if not _SETTING.fullmatch(word)), None)
        if word is None or not re.fullmatch(pattern, word):
            return None
        self.words.remove(word)
        return word

    def take_rest(self) -> str:
        rest, self.words = " ".join(self.words), []
        return rest

    def setting(self, name: str, default: str | None = None) -> str | None:
        """Takes `name=value`."""
        for word in self.words:
            if word.startswith(f"{name}="):
                self.words.remove(word)
                return word[len(name) + 1 :]
        return default

    def flag(self, name: str) -> bool:
        present = name in self.words
        if present:
            self.words.remove(name)
        return present

    def flags(self, **bits: int) -> int:
        """Takes all of these flags that are present, and returns the sum of their bits."""
        return sum(bit for name, bit in bits.items() if self.flag(name))

    def finish(self) -> None:
        if self.words:
            self.fail(f"{self.keyword} does not take {self.words[0]}")


def read_source(path: Path) -> list[Line]:
    """Returns the top-level lines, with those of included sources in their place."""
    top: list[Line] = []
    open_blocks = [(0, top)]  # Indentation, and the list that takes lines of that indentation.
    for place, text in _logical_lines(path):
        indent = len(text) - len(text.lstrip())
        keyword, *words = _WORD.findall(text)
        line = Line(place, keyword, words)
        if indent > open_blocks[-1][0] and open_blocks[-1][1]:
            open_blocks.append((indent, open_blocks[-1][1][-1].children))
        while indent < open_blocks[-1][0]:
            open_blocks.pop()
        if indent != open_blocks[-1][0]:
            line.fail("the indentation matches no line above")
        if keyword == "include" and (name := line.take_if(r'".*\.forms"')):
            open_blocks[-1][1].extend(read_source(path.parent / name[1:-1]))
        else:
            open_blocks[-1][1].append(line)
    return top


def _logical_lines(path: Path) -> list[tuple[str, str]]:
    lines: list[tuple[str, str]] = []
    continued = False
    for number, text in enumerate(path.read_text(encoding="utf-8").split("\n"), start=1):
        code = _CODE.match(text)[0]
        if text[len(code) :].startswith('"'):
            raise ToolError(f"{path}:{number}: a quote is not closed")
        code = code.rstrip()
        if continued:
            place, start = lines.pop()
            lines.append((place, start + code.removesuffix("\\")))
        elif code:
            lines.append((f"{path}:{number}", code.removesuffix("\\")))
        continued = code.endswith("\\")
    return lines
