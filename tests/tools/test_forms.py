"""The forms compiler, judged by the bytes that it makes and by what it refuses."""

import pytest

from tools.errors import ToolError
from tools.forms import compile_forms

HEAD = """\
formset 11111111-2222-3333-4444-555555555555 "Title"
const Two 2
store config buffer "Config" id=7
  mode u8
  count u16 at=4
form Main 0x10
  numeric Count config.count id=9
"""


@pytest.fixture
def compile_body(tmp_path):
    def run(body):
        source = tmp_path / "test.forms"
        source.write_text(HEAD + body)
        return compile_forms(source)

    return run


def test_a_question_is_laid_out_as_uefi_requires(compile_body):
    formset = compile_body('  one_of Mode config.mode callback access=2 refresh=5\n    option "Title" Two default\n')
    (note,) = formset.notes
    assert (note.access, note.refresh) == (2, 5)
    assert formset.package[note.offset :] == bytes.fromhex(
        "0591 0500 0000 0100 0700 0000 04 10 00 ff 00"  # Prompt, help, id, store, offset, flags, range.
        "1d03 05"
        "0907 0200 10 00 02"  # The same text has the same id.
        "2902 2902 2902"
    )
    assert int.from_bytes(formset.package[:3], "little") == len(formset.package)


@pytest.mark.parametrize(
    "expression, opcodes",
    [
        ("Count != Two", "1206 0900 0200 1702"),
        ("Count in (1, Two)", "140a 0900 0200 0100 0200"),
        ("u8(1) + u8(2) * Count < one", "420301 420302 4004 0900 3c02 3a02 5302 3302"),
        ("True or False and not this", "4602 4702 5802 1702 1502 1602"),
        ("get(config.count) if True else zero", "4602 2b07 0700 0400 01 5202 5002"),
    ],
)
def test_expressions_become_postfix(compile_body, expression, opcodes):
    package = compile_body(f"  suppress_if {expression}\n").package
    assert package.endswith(bytes.fromhex(f"0a82 {opcodes} 2902 2902 2902"))


@pytest.mark.parametrize(
    "body, message",
    [
        ("  checkbox Other id=9\n", "id 9 already belongs to Count"),
        ("  checkbox Count\n", "already is a question Count"),
        ("  checkbox Other config.absent\n", "no field config.absent"),
        ("  checkbox Other calback\n", "does not take calback"),
        ("  numeric Other config.mode max=256\n", "does not fit"),
        ("  goto Nowhere\n", "no form Nowhere"),
        ("  suppress_if Absent == 1\n", "no question Absent"),
        ("  suppress_if Count ==\n", "in the expression"),
        ('  option "Stray" 1\n', "cannot stand in a form"),
        (' text "Askew"\n', "indentation"),
    ],
)
def test_a_fault_is_reported_with_its_line(compile_body, body, message):
    with pytest.raises(ToolError, match=f"test.forms:8: .*{message}"):
        compile_body(body)
