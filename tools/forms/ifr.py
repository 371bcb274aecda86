"""The numbers of the Internal Forms Representation, and the encoding of one opcode."""

import struct
from enum import IntEnum
from uuid import UUID

PLATFORM_SETUP_CLASS = UUID("93039971-8545-4B04-B45E-32EB8326040E")
STANDARD_FORM_METHOD = UUID("3BD2F4EC-E524-46E4-A9D8-510117425562")
EXTENSION_GUID = UUID("0F0B1735-87A0-4193-B266-538C38AF48CE")

_LONGEST_OPCODE = 0x7F
_SCOPE = 0x80

# In the order of their codes, from 1.
Op = IntEnum(
    "Op",
    """FORM SUBTITLE TEXT IMAGE ONE_OF CHECKBOX NUMERIC PASSWORD OPTION SUPPRESS_IF LOCKED ACTION RESET_BUTTON FORM_SET
    GOTO NO_SUBMIT_IF INCONSISTENT_IF EQ_ID_VAL EQ_ID_ID EQ_ID_VAL_LIST AND OR NOT RULE GRAYOUT_IF DATE TIME STRING
    REFRESH DISABLE_IF ANIMATION TO_LOWER TO_UPPER MAP ORDERED_LIST VARSTORE VARSTORE_NAME_VALUE VARSTORE_EFI
    VARSTORE_DEVICE VERSION END MATCH GET SET READ WRITE EQUAL NOT_EQUAL GREATER_THAN GREATER_EQUAL LESS_THAN LESS_EQUAL
    BITWISE_AND BITWISE_OR BITWISE_NOT SHIFT_LEFT SHIFT_RIGHT ADD SUBTRACT MULTIPLY DIVIDE MODULO RULE_REF QUESTION_REF1
    QUESTION_REF2 UINT8 UINT16 UINT32 UINT64 TRUE FALSE TO_UINT TO_STRING TO_BOOLEAN MID FIND TOKEN STRING_REF1
    STRING_REF2 CONDITIONAL QUESTION_REF3 ZERO ONE ONES UNDEFINED LENGTH DUP THIS SPAN VALUE DEFAULT DEFAULTSTORE
    FORM_MAP CATENATE GUID SECURITY MODAL_TAG REFRESH_ID WARNING_IF MATCH2""",
)

Type = IntEnum("Type", "U8 U16 U32 U64 BOOLEAN TIME DATE STRING OTHER UNDEFINED ACTION BUFFER REF", start=0)
Extension = IntEnum("Extension", "LABEL BANNER TIMEOUT CLASS SUBCLASS", start=0)

WIDTHS = {Type.U8: 1, Type.U16: 2, Type.U32: 4, Type.U64: 8, Type.BOOLEAN: 1, Type.TIME: 3, Type.DATE: 4, Type.REF: 22}


def opcode(op: Op, body: bytes = b"", scope: bool = False) -> bytes:
    """Raises OverflowError when the body is too long."""
    length = 2 + len(body)
    if length > _LONGEST_OPCODE:
        raise OverflowError(f"an opcode of {length} bytes")
    return bytes([op, length | (_SCOPE if scope else 0)]) + body


def scoped(op: Op, body: bytes, content: bytes) -> bytes:
    return opcode(op, body, scope=True) + content + opcode(Op.END)


def extension(kind: Extension, number: int) -> bytes:
    return opcode(Op.GUID, EXTENSION_GUID.bytes_le + struct.pack("<BH", kind, number))


def integer(value: int, kind: Type) -> bytes:
    """Raises OverflowError when the value does not fit."""
    return value.to_bytes(WIDTHS[kind], "little", signed=value < 0)
