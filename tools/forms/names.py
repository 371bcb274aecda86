"""What the names in a forms source stand for."""

import re
from dataclasses import dataclass, field
from uuid import UUID

from tools import hii
from tools.forms.ifr import Type
from tools.forms.source import Line
from tools.strings import StringSet, unescape

NUMBER = r"-?(0x[0-9A-Fa-f]+|[0-9]+)"


@dataclass(frozen=True)
class Field:
    """Where a question keeps its value. The default is a question without storage."""

    store_id: int = 0
    position: int = 0  # The offset, or in a name/value store the id of the name.
    type: Type = Type.U8
    count: int = 1


@dataclass
class Store:
    id: int
    guid: UUID
    variable: str
    struct: str | None  # The C++ type whose layout the fields must follow.
    size: int = 0
    fields: dict[str, Field] = field(default_factory=dict)


class Ids(dict[str, int]):
    """The ids of one kind of thing, by name."""

    def __init__(self, kind: str):
        super().__init__()
        self.kind = kind

    def assign(self, wishes: list[tuple[Line, str, int | None]]) -> None:
        """Gives each name the id that it asks for, and the others the lowest free ones."""
        owners: dict[int, str] = {}
        for line, name, wish in wishes:
            if wish is not None and owners.setdefault(wish, name) != name:
                line.fail(f"{self.kind} id {wish} already belongs to {owners[wish]}")
        free = (id for id in range(1, 0x10000) if id not in owners)
        for line, name, wish in wishes:
            if name in self:
                line.fail(f"there already is a {self.kind} {name}")
            self[name] = next(free) if wish is None else wish

    def find(self, line: Line, word: str) -> int:
        """Takes a name, or a plain number for what lies outside this source."""
        if re.fullmatch(NUMBER, word):
            return int(word, 0)
        return self[word] if word in self else line.fail(f"there is no {self.kind} {word}")


class Texts:
    """The form set's strings: those of its string set, and behind them the quoted ones, alike in every language."""

    def __init__(self, string_set: StringSet | None):
        self.translated = string_set is not None
        self.ids = string_set.ids() if string_set else {}
        self._languages = {"en-US": {hii.LANGUAGE_NAME_ID: "English"}}
        if string_set:
            self._languages = {
                language: {entry.id: entry.text for entry in entries.values()}
                for language, entries in string_set.languages.items()
            }
        self._first_quoted = max(self.ids.values(), default=hii.LANGUAGE_NAME_ID) + 1
        self._quoted: dict[str, int] = {}

    def literal(self, text: str) -> int:
        return self._quoted.setdefault(text, self._first_quoted + len(self._quoted))

    def find(self, line: Line, word: str | None) -> int:
        if word is None:
            return 0
        if word.startswith('"'):
            return self.literal(unescape(word[1:-1], line.place))
        return self.ids[word] if word in self.ids else line.fail(f"there is no string {word}")

    def packages(self) -> list[bytes]:
        quoted = {id: text for text, id in self._quoted.items()}
        return [hii.string_package(language, texts | quoted) for language, texts in self._languages.items()]


@dataclass
class Names:
    texts: Texts
    constants: Ids = field(default_factory=lambda: Ids("constant"))
    forms: Ids = field(default_factory=lambda: Ids("form"))
    questions: Ids = field(default_factory=lambda: Ids("question"))
    rules: Ids = field(default_factory=lambda: Ids("rule"))
    stores: dict[str, Store] = field(default_factory=dict)

    def find_field(self, line: Line, word: str) -> Field:
        store, _, name = word.partition(".")
        if store not in self.stores or name not in self.stores[store].fields:
            line.fail(f"there is no field {word}")
        return self.stores[store].fields[name]


def parse_guid(line: Line, word: str) -> UUID:
    try:
        return UUID(word)
    except ValueError:
        line.fail(f"{word} is no GUID")
