"""Turns an infix expression into IFR's postfix opcodes.

The syntax is Python's: `and or not`, comparisons, `+ - * / % & | ~ << >>`, `a if c else b`, numbers, "texts", True and
False. A name is a question, a constant, a rule, or one of `this zero one ones undefined version dup`.

`Question == 1`, `Question == Other` and `Question in (1, 2)` become the short opcodes made for them; `ref(Question)`
keeps the general form. The functions are those of _PLAIN_FUNCTIONS, and:

    u8(n) u16(n) u32(n) u64(n)      string(Name)                   get(store.field)       set(store.field, value)
    to_string(value, format)        find(text, part, start, format)   span(text, ranges, start, flags)
    map(value, from, to, ...)       security("GUID")               match2(pattern, text, "GUID")
    question_ref3(id[, "device path"[, "form set GUID"]])          raw("hex", operands...)

Operands are pushed in the order in which they are written.
"""

import ast
import struct

from tools.forms.ifr import Op, Type, integer, opcode, scoped
from tools.forms.names import Names, parse_guid
from tools.forms.source import Line

_OPERATORS = {
    ast.And: Op.AND,
    ast.Or: Op.OR,
    ast.Not: Op.NOT,
    ast.Invert: Op.BITWISE_NOT,
    ast.Add: Op.ADD,
    ast.Sub: Op.SUBTRACT,
    ast.Mult: Op.MULTIPLY,
    ast.Div: Op.DIVIDE,
    ast.Mod: Op.MODULO,
    ast.BitAnd: Op.BITWISE_AND,
    ast.BitOr: Op.BITWISE_OR,
    ast.LShift: Op.SHIFT_LEFT,
    ast.RShift: Op.SHIFT_RIGHT,
    ast.Eq: Op.EQUAL,
    ast.NotEq: Op.NOT_EQUAL,
    ast.Lt: Op.LESS_THAN,
    ast.LtE: Op.LESS_EQUAL,
    ast.Gt: Op.GREATER_THAN,
    ast.GtE: Op.GREATER_EQUAL,
}
_WORDS = ("this", "zero", "one", "ones", "undefined", "version", "dup")

# Each with its number of operands.
_PLAIN_FUNCTIONS = {
    **dict.fromkeys(("length", "to_lower", "to_upper", "to_uint", "to_boolean", "question_ref2", "string_ref2"), 1),
    **dict.fromkeys(("catenate", "match"), 2),
    **dict.fromkeys(("mid", "token"), 3),
}
_FUNCTIONS_WITH_FORMAT = {"to_string": 1, "find": 3, "span": 3}


def compile_expression(line: Line, names: Names) -> bytes:
    """Compiles the rest of the line."""
    text = line.take_rest()
    try:
        tree = ast.parse(text, mode="eval")
    except SyntaxError as error:
        line.fail(f"{error.msg} in the expression: {text}")
    return _Expression(line, names).encode(tree.body)


class _Expression:
    def __init__(self, line: Line, names: Names):
        self.line = line
        self.names = names

    def encode(self, node: ast.expr) -> bytes:
        if (number := self._number(node)) is not None:
            return opcode(Op.UINT64, integer(number, Type.U64))
        match node:
            case ast.Constant(bool(value)):
                return opcode(Op.TRUE if value else Op.FALSE)
            case ast.Constant(str(text)):
                return opcode(Op.STRING_REF1, struct.pack("<H", self.names.texts.literal(text)))
            case ast.Name(name):
                return self._name(name)
            case ast.BoolOp(operator, [first, *others]):
                return self.encode(first) + b"".join(self._apply(_OPERATORS[type(operator)], each) for each in others)
            case ast.UnaryOp(operator, operand) if type(operator) in _OPERATORS:
                return self._apply(_OPERATORS[type(operator)], operand)
            case ast.BinOp(left, operator, right) if type(operator) in _OPERATORS:
                return self._apply(_OPERATORS[type(operator)], left, right)
            case ast.Compare(left, [operator], [right]):
                if short := self._short_comparison(left, operator, right):
                    return short
                if type(operator) in _OPERATORS:
                    return self._apply(_OPERATORS[type(operator)], left, right)
            case ast.IfExp(test, if_true, if_false):
                return self._apply(Op.CONDITIONAL, test, if_true, if_false)
            case ast.Call(ast.Name(function), arguments, []):
                if code := self._call(function, arguments):
                    return code
        self.line.fail(f"cannot compile {ast.unparse(node)}")

    def _apply(self, op: Op, *operands: ast.expr, body: bytes = b"") -> bytes:
        return self._push(*operands) + opcode(op, body)

    def _push(self, *operands: ast.expr) -> bytes:
        return b"".join(map(self.encode, operands))

    def _number(self, node: ast.expr) -> int | None:
        match node:
            case ast.Constant(int(value)) if not isinstance(value, bool):
                return value
            case ast.UnaryOp(ast.USub(), ast.Constant(int(value))):
                return -value
            case ast.Name(name) if name not in self.names.questions:
                return self.names.constants.get(name)
        return None

    def _question(self, node: ast.expr) -> int | None:
        return self.names.questions.get(node.id) if isinstance(node, ast.Name) else None

    def _name(self, name: str) -> bytes:
        if name in _WORDS:
            return opcode(Op[name.upper()])
        if name in self.names.rules:
            return opcode(Op.RULE_REF, bytes([self.names.rules[name]]))
        return opcode(Op.QUESTION_REF1, struct.pack("<H", self.names.questions.find(self.line, name)))

    def _short_comparison(self, left: ast.expr, operator: ast.cmpop, right: ast.expr) -> bytes | None:
        question = self._question(left)
        if question is None:
            return None
        negation = opcode(Op.NOT) if isinstance(operator, ast.NotEq | ast.NotIn) else b""
        if isinstance(operator, ast.In | ast.NotIn) and isinstance(right, ast.Tuple):
            values = list(map(self._number, right.elts))
            body = struct.pack(f"<HH{len(values)}H", question, len(values), *values)
            return opcode(Op.EQ_ID_VAL_LIST, body) + negation
        if isinstance(operator, ast.Eq | ast.NotEq):
            if (other := self._question(right)) is not None:
                return opcode(Op.EQ_ID_ID, struct.pack("<HH", question, other)) + negation
            if (value := self._number(right)) is not None and 0 <= value <= 0xFFFF:
                return opcode(Op.EQ_ID_VAL, struct.pack("<HH", question, value)) + negation
        return None

    def _call(self, function: str, arguments: list[ast.expr]) -> bytes | None:
        if _PLAIN_FUNCTIONS.get(function) == len(arguments):
            return self._apply(Op[function.upper()], *arguments)
        if _FUNCTIONS_WITH_FORMAT.get(function) == len(arguments) - 1:
            body = struct.pack("<B", self._number(arguments[-1]))
            return self._apply(Op[function.upper()], *arguments[:-1], body=body)
        match function, arguments:
            case "u8" | "u16" | "u32" | "u64", [value] if self._number(value) is not None:
                return opcode(Op[f"UINT{function[1:]}"], integer(self._number(value), Type[function.upper()]))
            case "ref", [ast.Name(name) | ast.Constant(int(name))]:
                return opcode(Op.QUESTION_REF1, struct.pack("<H", self.names.questions.find(self.line, str(name))))
            case "string", [ast.Name(name)]:
                return opcode(Op.STRING_REF1, struct.pack("<H", self.names.texts.find(self.line, name)))
            case ("get", [place, *value]) | ("set", [place, *value]) if len(value) == (function == "set"):
                field = self.names.find_field(self.line, ast.unparse(place))
                body = struct.pack("<HHB", field.store_id, field.position, field.type)
                return self._apply(Op[function.upper()], *value, body=body)
            case "map", [value, *pairs] if len(pairs) % 2 == 0:
                return self.encode(value) + scoped(Op.MAP, b"", self._push(*pairs))
            case ("security", [*operands, ast.Constant(str(guid))]) | ("match2", [*operands, ast.Constant(str(guid))]):
                return self._apply(Op[function.upper()], *operands, body=parse_guid(self.line, guid).bytes_le)
            case "question_ref3", [question, *where] if len(where) <= 2:
                return self._apply(Op.QUESTION_REF3, question, body=self._other_formset(*map(ast.literal_eval, where)))
            case "raw", [ast.Constant(str(code)), *operands]:
                return self._push(*operands) + bytes.fromhex(code)
        return None

    def _other_formset(self, path: str | None = None, guid: str | None = None) -> bytes:
        body = b"" if path is None else struct.pack("<H", self.names.texts.literal(path) if path else 0)
        return body + (parse_guid(self.line, guid).bytes_le if guid else b"")
