"""From characters to the keys that type them on a US keyboard, under QEMU's names."""

_PUNCTUATION_KEYS = (
    "grave_accent minus equal bracket_left bracket_right backslash semicolon apostrophe comma dot slash".split()
)
_PLAIN = {" ": "spc", "\n": "ret", "\t": "tab", "\b": "backspace"} | dict(zip("`-=[]\\;',./", _PUNCTUATION_KEYS))
_SHIFTED = dict(zip('~_+{}|:"<>?', _PUNCTUATION_KEYS)) | dict(zip("!@#$%^&*()", "1234567890"))


def chord_for(character: str) -> str:
    if character in _SHIFTED:
        return f"shift-{_SHIFTED[character]}"
    if character.isupper():
        return f"shift-{character.lower()}"
    return _PLAIN.get(character, character)
