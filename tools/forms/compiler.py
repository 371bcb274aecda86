"""Turns the lines of a forms source into opcodes."""

import re
import struct
from collections.abc import Callable, Iterator
from contextlib import contextmanager
from dataclasses import dataclass, replace
from pathlib import Path
from uuid import UUID

from tools import hii
from tools.errors import ToolError
from tools.forms import ifr
from tools.forms.expressions import compile_expression
from tools.forms.ifr import Op, Type, integer, opcode, scoped
from tools.forms.names import NUMBER, Field, Ids, Names, Store, Texts, parse_guid
from tools.forms.source import Line, read_source
from tools.strings import StringSet

_QUESTIONS = ("one_of", "numeric", "checkbox", "string", "password", "ordered_list", "date", "time", "action", "goto")
_CONDITIONS = ("suppress_if", "grayout_if", "disable_if")
_DECLARATIONS = ("formset", "const", "include")
_FIELD_TYPE = r"(u8|u16|u32|u64|date|time|ref|char)(?:\[(\w+)\])?"
_STORED_FOR_BOOT_TIME = 3


@dataclass(frozen=True)
class ControlNote:
    """What only a build-time record can carry."""

    offset: int  # Of the statement, from the start of the form package.
    access: int
    refresh: int


@dataclass(frozen=True)
class FormSet:
    guid: UUID
    names: Names
    package: bytes
    notes: list[ControlNote]
    includes: list[str]

    def package_list(self) -> bytes:
        """The form package comes first."""
        return hii.package_list(self.guid, [self.package, *self.names.texts.packages()])


def compile_forms(source: Path, string_set: StringSet | None = None) -> FormSet:
    lines = read_source(source)
    if not lines or lines[0].keyword != "formset":
        raise ToolError(f"{source}: the first line must be the formset")
    return _Compiler(Names(Texts(string_set))).compile(lines)


def _walk(lines: list[Line]) -> Iterator[Line]:
    for line in lines:
        yield line
        if line.keyword != "store":
            yield from _walk(line.children)


@contextmanager
def _compiling(line: Line) -> Iterator[None]:
    try:
        yield
    except (OverflowError, ValueError, struct.error) as error:
        line.fail(f"a value does not fit ({error})")
    line.finish()


class _Compiler:
    def __init__(self, names: Names):
        self.names = names
        self.code = bytearray()
        self.notes: list[ControlNote] = []
        self.store_ids = Ids("store")

    def compile(self, lines: list[Line]) -> FormSet:
        formset = lines[0]
        self.guid = parse_guid(formset, formset.take("a GUID"))
        self._collect_names(lines)
        body = [line for line in lines if line.keyword not in _DECLARATIONS]
        with _compiling(formset):
            classes = parse_guid(formset, formset.setting("class", str(ifr.PLATFORM_SETUP_CLASS)))
            texts = struct.pack("<HHB", self._text(formset), self._text_setting(formset, "help"), 1)
            with self._scope(Op.FORM_SET, self.guid.bytes_le + texts + classes.bytes_le):
                for setting, kind in ("class_id", ifr.Extension.CLASS), ("subclass_id", ifr.Extension.SUBCLASS):
                    if (number := self._setting(formset, setting)) is not None:
                        self.code += ifr.extension(kind, number)
                # Stores go first, so that a form may use one that is declared further down.
                self._block(sorted(body, key=lambda line: line.keyword != "store"), self._formset_item)
        includes = [line.take("a file") for line in lines if line.keyword == "include"]
        return FormSet(self.guid, self.names, hii.package(hii.PACKAGE_FORMS, bytes(self.code)), self.notes, includes)

    def _collect_names(self, lines: list[Line]) -> None:
        def each(*keywords: str) -> list[Line]:
            return [line for line in _walk(lines) if line.keyword in keywords]

        def wishes(wish: Callable[[Line], int | None], *keywords: str) -> list[tuple[Line, str, int | None]]:
            return [(line, (line.words or [""])[0], wish(line)) for line in each(*keywords)]

        def form_id(line: Line) -> int | None:
            numbered = len(line.words) > 1 and re.fullmatch(NUMBER, line.words[1])
            return int(line.words.pop(1), 0) if numbered else None

        for line in each("const"):
            name = line.take("a name")
            self.names.constants[name] = self._number(line, line.take("a value"))
        self.names.forms.assign(wishes(form_id, "form"))
        self.names.questions.assign(wishes(lambda line: self._setting(line, "id"), *_QUESTIONS))
        self.names.rules.assign(wishes(lambda line: None, "rule"))
        self.store_ids.assign(wishes(lambda line: self._setting(line, "id"), "store"))

    # Words

    def _number(self, line: Line, word: str) -> int:
        return self.names.constants.find(line, word)

    def _setting(self, line: Line, name: str, default: int | None = None) -> int | None:
        word = line.setting(name)
        return default if word is None else self._number(line, word)

    def _text(self, line: Line) -> int:
        return self.names.texts.find(line, line.take("a text"))

    def _text_setting(self, line: Line, name: str) -> int:
        return self.names.texts.find(line, line.setting(name))

    def _own_text(self, line: Line, name: str, given: str | None) -> int:
        return self.names.texts.find(line, given or (name if self.names.texts.translated else f'"{name}"'))

    def _help(self, line: Line, name: str) -> int:
        return self._text_setting(line, "help") or self.names.texts.ids.get(f"{name}Help", 0)

    # Structure

    @contextmanager
    def _scope(self, op: Op, body: bytes = b"") -> Iterator[None]:
        self.code += opcode(op, body, scope=True)
        yield
        self.code += opcode(Op.END)

    def _block(self, lines: list[Line], item: Callable[[Line], None]) -> None:
        """Compiles what may stand anywhere, and leaves the other lines to `item`."""
        for line in lines:
            with _compiling(line):
                if line.keyword in _CONDITIONS:
                    with self._scope(Op[line.keyword.upper()]):
                        self.code += compile_expression(line, self.names)
                        self._block(line.children, item)
                elif line.keyword == "guid":
                    guid = parse_guid(line, line.take("a GUID"))
                    self.code += opcode(Op.GUID, guid.bytes_le + bytes.fromhex(line.take_rest()))
                elif line.keyword == "raw":
                    self.code += bytes.fromhex(line.take_rest())
                else:
                    item(line)
                if line.children and line.keyword not in ("form", "store", "subtitle", *_CONDITIONS, *_QUESTIONS):
                    line.fail(f"nothing can stand below {line.keyword}")

    def _formset_item(self, line: Line) -> None:
        match line.keyword:
            case "store":
                self._store(line)
            case "form":
                self._form(line)
            case "default_store":
                body = struct.pack("<HH", self._text(line), self._number(line, line.take("an id")))
                self.code += opcode(Op.DEFAULTSTORE, body)
            case _:
                line.fail(f"{line.keyword} cannot stand outside a form")

    def _store(self, line: Line) -> None:
        name, kind = line.take("a name"), line.take("a kind")
        variable = (line.take_if('".*"') or name).strip('"')
        guid = parse_guid(line, line.setting("guid", str(self.guid)))
        store = self.names.stores[name] = Store(self.store_ids[name], guid, variable, line.setting("struct"))
        end = 0
        for member in line.children:
            shape = re.fullmatch(_FIELD_TYPE, member.take("a type")) or member.fail("this is no type of a field")
            element = Type.U16 if shape[1] == "char" else Type[shape[1].upper()]
            count = self._number(member, shape[2] or "1")
            if kind == "name_value":
                position = self.names.texts.literal(member.keyword)
            else:
                position = self._setting(member, "at", end)
                end = position + ifr.WIDTHS[element] * count
            store.fields[member.keyword] = Field(store.id, position, element, count)
            store.size = max(store.size, end)
            member.finish()
        store.size = self._setting(line, "size", store.size)

        id, size, ascii_name = integer(store.id, Type.U16), integer(store.size, Type.U16), variable.encode() + b"\0"
        match kind:
            case "buffer":
                self.code += opcode(Op.VARSTORE, guid.bytes_le + id + size + ascii_name)
            case "efi":
                attributes = integer(self._setting(line, "attributes", _STORED_FOR_BOOT_TIME), Type.U32)
                self.code += opcode(Op.VARSTORE_EFI, id + guid.bytes_le + attributes + size + ascii_name)
            case "name_value":
                self.code += opcode(Op.VARSTORE_NAME_VALUE, id + guid.bytes_le)
            case _:
                line.fail("a store is buffer, efi or name_value")

    def _form(self, line: Line) -> None:
        name = line.take("a name")
        modal = line.flag("modal")
        method = str(ifr.STANDARD_FORM_METHOD) if line.flag("map") else line.setting("map")
        body = struct.pack("<HH", self.names.forms[name], self._own_text(line, name, line.take_if(".*")))
        if method:
            body += parse_guid(line, method).bytes_le
        with self._scope(Op.FORM_MAP if method else Op.FORM, body):
            if modal:
                self.code += opcode(Op.MODAL_TAG)
            self._block(line.children, self._form_item)

    def _form_item(self, line: Line) -> None:
        match line.keyword:
            case "subtitle":
                with self._statement(line, lambda: struct.pack("<HHB", self._text(line), 0, 0)):
                    self._block(line.children, self._form_item)
            case "text" | "reset_button":
                with self._statement(line, lambda: self._plain_statement(line)):
                    pass
            case "label":
                self.code += ifr.extension(ifr.Extension.LABEL, self._number(line, line.take("a number")))
            case "locked":
                self.code += opcode(Op.LOCKED)
            case "rule":
                id = self.names.rules[line.take("a name")]
                self.code += scoped(Op.RULE, bytes([id]), compile_expression(line, self.names))
            case keyword if keyword in _QUESTIONS:
                self._question(line)
            case _:
                line.fail(f"{line.keyword} cannot stand in a form")

    @contextmanager
    def _statement(self, line: Line, body: Callable[[], bytes]) -> Iterator[None]:
        """Always opens a scope: a control's key counts the opcodes in the scopes before it, and must be unique."""
        offset = hii.PACKAGE_HEADER_SIZE + len(self.code)
        note = ControlNote(offset, self._setting(line, "access", 0), self._setting(line, "refresh", 0))
        if note.access not in range(4):
            line.fail("the access class is 0 to 3")
        if note.access or note.refresh:
            self.notes.append(note)
        with self._scope(Op[line.keyword.upper()], body()):
            if note.refresh:
                self.code += opcode(Op.REFRESH, bytes([note.refresh]))
            yield

    def _plain_statement(self, line: Line) -> bytes:
        name = line.take("a text")
        header = struct.pack("<HH", self.names.texts.find(line, name), self._help(line, name))
        if line.keyword == "text":
            return header + struct.pack("<H", self.names.texts.find(line, line.take_if(".*")))
        return header + struct.pack("<H", self._setting(line, "defaults", 0))

    # Questions

    def _question(self, line: Line) -> None:
        name = line.take("a name")
        place = line.take_if(r"\w+\.\w+")
        field = self.names.find_field(line, place) if place else Field()
        if kind := line.setting("type"):
            field = replace(field, type=Type.__members__.get(kind.upper()))
        if line.keyword in ("one_of", "numeric", "ordered_list") and field.type not in range(Type.U64 + 1):
            line.fail(f"{line.keyword} needs a field of numbers")
        prompt = self._own_text(line, name, line.take_if('".*"') or line.setting("prompt"))
        flags = line.flags(read_only=0x01, callback=0x04, reset_required=0x10, reconnect=0x40, options_only=0x80)
        ids = (prompt, self._help(line, name), self.names.questions[name], field.store_id, field.position)
        with self._statement(line, lambda: struct.pack("<5HB", *ids, flags) + self._question_tail(line, name, field)):
            self._block(line.children, lambda child: self._question_item(child, line.keyword, field))

    def _question_tail(self, line: Line, name: str, field: Field) -> bytes:
        match line.keyword:
            case "one_of" | "numeric":
                return self._numeric_tail(line, field.type)
            case "checkbox":
                return bytes([line.flags(default=0x01, manufacturing=0x02)])
            case "string":
                return bytes([*self._lengths(line, field), line.flags(multi_line=0x01)])
            case "password":
                return struct.pack("<HH", *self._lengths(line, field))
            case "ordered_list":
                return bytes([self._setting(line, "max", field.count), line.flags(unique=0x01, no_empty=0x02)])
            case "date" | "time":
                return bytes([line.flags(wakeup=0x20) or (0x00 if field.store_id else 0x10)])
            case "action":
                return struct.pack("<H", self._text_setting(line, "config"))
        return self._goto_tail(line, name)

    def _lengths(self, line: Line, field: Field) -> tuple[int, int]:
        return self._setting(line, "min", 0), self._setting(line, "max", field.count)

    def _numeric_tail(self, line: Line, kind: Type) -> bytes:
        display = 0x00 if line.flag("signed") else 0x20 if line.flag("hex") else 0x10
        highest = (1 << (8 * ifr.WIDTHS[kind] - (display == 0))) - 1
        limits = self._setting(line, "min", 0), self._setting(line, "max", highest), self._setting(line, "step", 0)
        return bytes([kind | display]) + b"".join(integer(limit, kind) for limit in limits)

    def _goto_tail(self, line: Line, name: str) -> bytes:
        if line.flag("dynamic"):
            return b""
        question, formset, path = (line.setting(setting) for setting in ("question", "formset", "path"))
        form = line.setting("form", "0" if question or formset else name)
        tail = struct.pack("<H", self.names.forms.find(line, form))
        if question or formset or path:
            tail += struct.pack("<H", self.names.questions.find(line, question or "0"))
        if formset or path:
            tail += parse_guid(line, formset or str(self.guid)).bytes_le
        return tail + (struct.pack("<H", self.names.texts.find(line, path)) if path else b"")

    def _question_item(self, line: Line, question: str, field: Field) -> None:
        match line.keyword:
            case "option":
                head = struct.pack("<HBB", self._text(line), line.flags(default=0x10, manufacturing=0x20), field.type)
                self.code += opcode(Op.OPTION, head + integer(self._number(line, line.take("a value")), field.type))
            case "default":
                id = integer(self._setting(line, "id", 0), Type.U16)
                if line.flag("="):
                    value = scoped(Op.VALUE, b"", compile_expression(line, self.names))
                    self.code += scoped(Op.DEFAULT, id + bytes([Type.OTHER]), value)
                else:
                    self.code += opcode(Op.DEFAULT, id + self._typed_value(line, question, field))
            case "inconsistent_if" | "no_submit_if" | "warning_if":
                body = struct.pack("<H", self._text(line)) + (b"\0" if line.keyword == "warning_if" else b"")
                self.code += scoped(Op[line.keyword.upper()], body, compile_expression(line, self.names))
            case "value" | "read" | "write":
                self.code += scoped(Op[line.keyword.upper()], b"", compile_expression(line, self.names))
            case "refresh_id":
                self.code += opcode(Op.REFRESH_ID, parse_guid(line, line.take("a GUID")).bytes_le)
            case "locked":
                self.code += opcode(Op.LOCKED)
            case "device":
                self.code += opcode(Op.VARSTORE_DEVICE, struct.pack("<H", self._text(line)))
            case _:
                line.fail(f"{line.keyword} cannot stand in a question")

    def _typed_value(self, line: Line, question: str, field: Field) -> bytes:
        if question in ("string", "password"):
            return struct.pack("<BH", Type.STRING, self._text(line))
        numbers = [self._number(line, word) for word in line.take_rest().split()]
        match question, numbers:
            case "date", _:
                return struct.pack("<BHBB", Type.DATE, *numbers)
            case "time", _:
                return struct.pack("<4B", Type.TIME, *numbers)
            case "ordered_list", _:
                return bytes([Type.BUFFER]) + b"".join(integer(number, field.type) for number in numbers)
            case "checkbox", [number]:
                return bytes([Type.BOOLEAN, number])
            case _, [number]:
                return bytes([field.type]) + integer(number, field.type)
        line.fail("default needs one value")
