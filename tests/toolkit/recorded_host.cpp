/*
 * Replaces the host functions that the toolkit calls with ones that write each action as a line of
 * text into gRecordedHost and answer queries from the fields a test has set there.
 */
#include "tests/toolkit/recorded_host.h"

namespace {

std::string Number(uintptr_t number) { return std::to_string(number); }

// The line is stored before after_call runs, so a hook already finds the call in the list.
void Note(std::string call) {
  gRecordedHost.calls.push_back(std::move(call));
  if (gRecordedHost.after_call) gRecordedHost.after_call();
}

}  // namespace

// The linker's names for the functions of toolkit/host.h that tests/CMakeLists.txt has it wrap.
extern "C" {
MENU_NODE* __wrap__Z12GetShownPagev() { return gRecordedHost.shown_page; }

void __wrap__Z8ShowPageP9MENU_NODEm(MENU_NODE* page, uintptr_t item) {
  // Set before Note, so that after_call sees the new page as the shown one.
  gRecordedHost.shown_page = page;
  Note("show page " + Number(reinterpret_cast<uintptr_t>(page)) + " at " + Number(item));
}

void __wrap__Z14ShowMessageBoxtt(EFI_STRING_ID title, EFI_STRING_ID text) {
  Note("message box " + Number(title) + " " + Number(text));
  // Runs after the call is noted and after_call has returned, but before the toolkit gets control
  // back.
  if (gRecordedHost.in_message_box) gRecordedHost.in_message_box();
}

void __wrap__Z15ShowMessagePagettj(EFI_STRING_ID title, EFI_STRING_ID text, uint32_t result) {
  Note("message page " + Number(title) + " " + Number(text) + " " + Number(result));
}

bool __wrap__Z20TakesPasswordOnEnterm(uintptr_t) { return gRecordedHost.takes_password; }

void __wrap__Z21StartOnScreenKeyboard13KeyboardInput(KeyboardInput input) {
  Note("start keyboard " + Number(static_cast<uint32_t>(input)));
}

void __wrap__Z20StopOnScreenKeyboardv() { Note("stop keyboard"); }

ONSCREEN_KEYBOARD_PROTOCOL* __wrap__Z19GetOnScreenKeyboardv() { return gRecordedHost.keyboard; }
}
