r"""The forms compiler: from the readable source of one form set to an HII package list and a C++ header.

A line is a keyword with its words; what is indented below it belongs to it. `#` starts a comment, and `\` at the end
continues a line. Words in [brackets] may be left out.

    formset GUID TITLE [help=TEXT] [class=GUID] [class_id=N] [subclass_id=N]
    include "other.forms"                      reads that file here; "header.h" is included by the generated header
    const NAME N
    default_store TEXT N
    store NAME buffer|efi|name_value ["Variable"] [guid=GUID] [id=N] [size=N] [attributes=N] [struct=CppType]
      FIELD TYPE [at=N]                        u8 u16 u32 u64 date time ref, char[N], u16[N] and so on
    form NAME [ID] [TITLE] [modal] [map[=GUID]]

In a form:

    subtitle TEXT                              may hold statements
    text TEXT [SECOND] [help=TEXT]
    reset_button TEXT [help=TEXT] [defaults=N]
    label N  |  locked  |  rule NAME EXPRESSION
    KIND NAME [STORE.FIELD] ["Prompt"] [prompt=TEXT] [help=TEXT] [id=N] [callback] [reset_required] [read_only]
      KIND and its own words:
        one_of, numeric [min=N] [max=N] [step=N] [hex] [signed] [type=u16]
        checkbox [default] [manufacturing]     string, password [min=N] [max=N]
        ordered_list [max=N] [unique]          date, time [wakeup]        action [config=TEXT]
        goto [form=FORM] [question=QUESTION] [formset=GUID] [path=TEXT] [dynamic]
      option TEXT N [default] [manufacturing]
      default VALUE... [id=N]  |  default = EXPRESSION
      inconsistent_if, no_submit_if, warning_if TEXT EXPRESSION
      value, read, write EXPRESSION  |  refresh_id GUID  |  locked  |  device TEXT

Around forms, statements or options: `suppress_if`, `grayout_if` and `disable_if` with an expression (expressions.py).
Anywhere: `guid GUID HEX...` is an extension opcode, and `raw HEX...` is taken as it stands.
Every statement takes `access=0..3` and `refresh=SECONDS`, which the setup data puts into its build-time record.

A TEXT is quoted, or is a name from the form set's string set. A question or form that is given no text takes the
string of its own name, and as help that of its name with "Help" appended. A `goto` without a destination leads to the
form of its own name.
"""

from tools.forms.compiler import FormSet, compile_forms
from tools.forms.header import cpp_header

__all__ = ["FormSet", "compile_forms", "cpp_header"]
