"""Another driver shows every kind of POST popup on the real console, and gets the user's answers."""

import pytest

# For each popup: the keys that work it, the key that ends it, and what the driver then reports.
STEPS = [
    ("menu", ["down"], "ret", "Success 3"),
    ("form", ["7", "tab", "4", "2"], "ret", "Success disk7 42"),
    ("timed", [], "spc", "Success"),
    ("info", [], "esc", "Success 17"),
    ("question", ["right"], "ret", "Success 1"),
    ("alert", ["right", "right"], "ret", "Success 2"),
]

# A row reaches from border to border, so it is only found when every glyph took its proper cells.
ROWS = {
    "en-US": {
        "menu": ["│ Hard disk          │"],
        "form": ["│      Password [        ]        │"],
        "timed": ["│ Starting up │"],
        "info": ["│ Checking the boot device now │", "─60%─"],
        "question": ["│            Yes            No              │"],
        "alert": ["│ The settings have no valid signature. │"],
    },
    "ja-JP": {
        "menu": ["│ ハードディスク      │"],
        "form": ["│   パスワード [        ]        │"],
        "timed": ["│ 起動しています │"],
        "info": ["│ 起動デバイスを確認しています │", "─60%─"],
        "question": ["│            はい           いいえ          │"],
        "alert": ["│ 設定に有効な署名がありません。 │", "キャンセル"],
    },
}


def press_and_see(machine, key: str) -> None:
    """A popup drops the keys that queue up behind the one it reads, so each has to show before the next is pressed."""
    before = machine.screenshot().tobytes()
    machine.press(key)
    machine.wait_until(lambda: machine.screenshot().tobytes() != before, f"an effect of {key}")


@pytest.mark.parametrize("language", ROWS)
def test_every_popup_is_shown_and_answered(machine, language):
    machine.add_driver("popups")
    machine.set_variable("PlatformLang", language.encode() + b"\0")
    machine.power_on()
    for popup, keys, last_key, result in STEPS:
        for row in ROWS[language][popup]:
            machine.wait_for_text(row)
        for key in keys:
            press_and_see(machine, key)
        machine.press(last_key)
        assert machine.wait_for_trace(f"popups: {popup} (.*)$").group(1) == result
