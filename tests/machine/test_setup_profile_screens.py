"""The screenshot's drive chooser, the settings-profile page and their boxes in each language, saved as pictures to
be looked at (also to $SETUP_SCREENS when that is set)."""

import os
from pathlib import Path

import pytest
from harness.profiles import PROFILE_PAGE, SCREENSHOT_CHOOSER, still, wait_for_node
from harness.setup import board_texts, enter_setup, focus_question
from test_setup_screens import HIDDEN_MODES, LANGUAGES, NO_SUCH_MODE

EDIT_BOX = 40960
# A box whose text may run over several lines of the trace.
ANY_BOX = r'graphical setup: message box "([^"]*)": "([^"]*)"'
TAB_STEPS = 8


class Pictures:
    def __init__(self, machine, name: str):
        self.machine = machine
        self.folders = [machine.folder / name]
        if os.environ.get("SETUP_SCREENS"):
            self.folders.append(Path(os.environ["SETUP_SCREENS"]) / name)
        for folder in self.folders:
            folder.mkdir(parents=True, exist_ok=True)
        self.sizes = set()

    def save(self, name: str) -> None:
        still(self.machine)
        screen = self.machine.screenshot()
        self.sizes.add(screen.size)
        for folder in self.folders:
            screen.save(folder / f"{name}.png")


def box(machine, pictures: Pictures, name: str, answer: str = "ret") -> None:
    machine.wait_for_trace(ANY_BOX)
    pictures.save(name)
    machine.press(answer)


def walk(machine, language: str, folder: str) -> Pictures:
    machine.set_variable("PlatformLang", language.encode() + b"\0")
    machine.add_usb_drive({"SAVED.REZ": b"not a profile", "folder/inside.txt": b""})
    pictures = Pictures(machine, folder)
    enter_setup(machine)
    texts = board_texts(language)
    # The Tool tab opens on the flash utility; the profile page's question follows it.
    focus_question(machine, texts["FlashUtility"], "right", TAB_STEPS)
    focus_question(machine, texts["SettingsProfiles"], "down", TAB_STEPS)
    machine.press("ret")
    wait_for_node(machine, PROFILE_PAGE)
    pictures.save("profile_page")

    machine.press("f12")
    wait_for_node(machine, SCREENSHOT_CHOOSER)
    pictures.save("screenshot_chooser")
    machine.press("esc")
    wait_for_node(machine, PROFILE_PAGE)
    still(machine)
    machine.press("f12")
    wait_for_node(machine, SCREENSHOT_CHOOSER)
    still(machine)
    machine.press("ret")
    box(machine, pictures, "screenshot_saved")
    wait_for_node(machine, PROFILE_PAGE)

    machine.press("f2")
    wait_for_node(machine, EDIT_BOX)
    pictures.save("profile_name")
    machine.type("mine\n")
    box(machine, pictures, "profile_saved")
    wait_for_node(machine, PROFILE_PAGE)
    # The folder's list has the focus after a save; its first row is SAVED.REZ, which the component finds damaged.
    pictures.save("profile_file_list")
    machine.press("ret")
    box(machine, pictures, "profile_load_question")
    box(machine, pictures, "profile_damaged")
    wait_for_node(machine, PROFILE_PAGE)
    machine.press("esc")
    box(machine, pictures, "profile_exit_question", "right")
    machine.press("ret")  # No: the page stays.
    wait_for_node(machine, PROFILE_PAGE)
    return pictures


@pytest.mark.parametrize("language", LANGUAGES)
def test_the_profile_page_and_the_chooser_show_in_each_language(machine, language):
    assert walk(machine, language, f"profiles-{language}").sizes == {(1024, 768)}


def test_the_english_pages_fit_the_smaller_screen(machine):
    machine.set_variable(HIDDEN_MODES[0], NO_SUCH_MODE, HIDDEN_MODES[1])
    assert walk(machine, "en-US", "profiles-en-US-1024x600").sizes == {(1024, 600)}
