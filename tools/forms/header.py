"""Writes the C++ header of a compiled form set."""

from tools.forms.compiler import FormSet
from tools.forms.ifr import WIDTHS
from tools.forms.names import Store
from tools.strings import byte_array

_INCLUDES = ['"platform/bytes.h"', '"platform/uefi/ifr.h"']
_NOTE = """\
// What the setup data adds to the record of the statement at that offset in the form package.
struct ControlNote {
  UINT32 opcode_offset;
  UINT8 access_class;
  UINT8 refresh_interval;
};
"""


def cpp_header(formset: FormSet, namespace: str) -> str:
    names = formset.names
    notes = ", ".join(f"{{{note.offset}, {note.access}, {note.refresh}}}" for note in formset.notes)
    parts = [
        "// Made by the forms compiler. Change the forms, not this file.\n#pragma once\n",
        "#include <array>\n",
        "".join(f"#include {name}\n" for name in _INCLUDES + formset.includes),
        f"namespace {namespace} {{\n",
        _guid("Formset", formset.guid),
        _ids("form", "EFI_FORM_ID", names.forms),
        _ids("question", "EFI_QUESTION_ID", names.questions),
        _ids("text", "EFI_STRING_ID", names.texts.ids),
        *(_store(name, store) for name, store in names.stores.items()),
        _NOTE + f"inline constexpr std::array<ControlNote, {len(formset.notes)}> kControlNotes = {{{{{notes}}}}};\n",
        byte_array("kPackageList", formset.package_list())
        + "inline constexpr Bytes kFormPackage =\n"
        + f"    Bytes(kPackageList).subspan(sizeof(EFI_HII_PACKAGE_LIST_HEADER), {len(formset.package)});\n",
        f"}}  // namespace {namespace}\n",
    ]
    return "\n".join(parts)


def _constant(name: str) -> str:
    return "k" + "".join(word[:1].upper() + word[1:] for word in name.split("_"))


def _guid(prefix: str, guid: object) -> str:
    return f'inline constexpr EFI_GUID k{prefix}Guid = Guid("{str(guid).upper()}");\n'


def _ids(namespace: str, kind: str, ids: dict[str, int]) -> str:
    lines = "".join(f"inline constexpr {kind} {_constant(name)} = {id};\n" for name, id in ids.items())
    return f"namespace {namespace} {{\n{lines}}}  // namespace {namespace}\n"


def _store(name: str, store: Store) -> str:
    lines = [
        f"namespace {name}_store {{\n",
        _guid("", store.guid),
        f'inline constexpr CHAR16 kName[] = u"{store.variable}";\n',
        f"inline constexpr EFI_VARSTORE_ID kId = {store.id};\n",
        f"inline constexpr size_t kSize = {store.size};\n",
        _ids("offset", "UINT16", {member: field.position for member, field in store.fields.items()}),
    ]
    if store.struct:
        lines.append(f"static_assert(sizeof({store.struct}) == kSize);\n")
        lines += [
            f"static_assert(offsetof({store.struct}, {member}) == {field.position} && "
            f"sizeof({store.struct}::{member}) == {WIDTHS[field.type] * field.count});\n"
            for member, field in store.fields.items()
        ]
    return "".join(lines) + f"}}  // namespace {name}_store\n"
