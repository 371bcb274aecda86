#include "boot/passwords/prompt_box.h"

#include "boot/logo/graphics_modes.h"
#include "boot/services/ui_provider.h"
#include "engine/console.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/hooks.h"
#include "engine/text/hii_strings.h"
#include "engine/text/post_screen.h"
#include "engine/text/screen.h"
#include "engine/text/text_layout.h"
#include "platform/hardware.h"
#include "platform/uefi/hii.h"

namespace {

constexpr UINT8 kBoxAttribute = TextAttribute(EFI_WHITE, EFI_BLUE);
constexpr UINT8 kFieldAttribute = TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
constexpr size_t kUsualBoxHeight = 5;

void ResetKeyboard() {
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
}

// A board without key-code input must still be able to take its password.
EFI_INPUT_KEY WaitForKey() {
  for (;; hardware::Idle()) {
    EFI_INPUT_KEY key{};
    KEY_RECORD record{};
    if (auto* keyboard = HandleProtocol<KEY_CODE_INPUT_PROTOCOL>(gST->ConsoleInHandle)) {
      if (!EFI_ERROR(keyboard->ReadKeyRecord(keyboard, &record))) return {record.ScanCode, record.UnicodeChar};
    } else if (gST->ConIn && !EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) {
      return key;
    }
  }
}

// The console lays its text modes out for the screen it set up; a graphics mode chosen since, as for the logo or the
// setup, leaves it placing its text for the old screen, off the middle of the one shown. Its largest mode fills the
// screen it knows.
bool ConsoleKnowsTheScreen(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) {
  const ScreenSize screen = GetGraphicsResolution();
  if (screen.width == 0 || screen.height == 0) return true;
  UINTN largest_columns = 0;
  UINTN largest_rows = 0;
  for (INT32 number = 0; number < console.Mode->MaxMode; ++number) {
    UINTN columns = 0;
    UINTN rows = 0;
    if (EFI_ERROR(console.QueryMode(&console, number, &columns, &rows)) || columns <= largest_columns) continue;
    largest_columns = columns;
    largest_rows = rows;
  }
  return largest_columns == 0 ||
         (largest_columns == screen.width / EFI_GLYPH_WIDTH && largest_rows == screen.height / EFI_GLYPH_HEIGHT);
}

void ShowBlankTextScreen() {
  if (gConsoleControl) gConsoleControl->SetMode(gConsoleControl, ConsoleScreenMode::Text);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  UINTN columns = 0;
  UINTN rows = 0;
  if (!console || EFI_ERROR(console->QueryMode(console, console->Mode->Mode, &columns, &rows))) {
    gScreenColumns = kMinimalScreenColumns;
    gScreenRows = kMinimalScreenRows;
  } else if (columns != gScreenColumns || rows != gScreenRows || !ConsoleKnowsTheScreen(*console)) {
    // Setting the console's mode again has it show the screen that its text is laid out for.
    SetConsoleModeForScreen();
  }
  ClearGraphicsScreen();
  // What the console showed has just been painted over.
  ForgetFlushedScreen();
  FlushScreenBuffer();
}

void ShowLine(FieldPosition at, size_t width, UINT8 attribute, std::u16string_view text) {
  FillScreenArea({at.column, at.row, width, 1}, attribute);
  DrawString(at.column, at.row, text, kKeepAttribute);
  MarkRowsDirty(at.row, at.row);
  FlushScreenBuffer();
}

void ShowField(FieldPosition at, size_t length, size_t max_length) {
  ShowLine(at, max_length, kFieldAttribute, std::u16string(length, u'*'));
  if (!gST->ConOut) return;
  gST->ConOut->SetCursorPosition(gST->ConOut, at.column + std::min(length, max_length - 1), at.row);
  gST->ConOut->EnableCursor(gST->ConOut, true);
}

}  // namespace

FieldPosition DrawPasswordPromptBox(EFI_STRING_ID title_id, size_t field_width) {
  if (auto* provider = BindPostUiProvider()) {
    FieldPosition at;
    provider->UiDrawPasswordPromptBox(title_id, field_width, &at.column, &at.row);
    return at;
  }
  ShowBlankTextScreen();
  const std::u16string title = EngineText(title_id);
  const size_t wanted = std::max(field_width + 4, TextCells(title) + 6);
  const size_t width = std::min(wanted, gScreenColumns - 2);
  const size_t title_lines = (wanted + width - 1) / width;
  const ScreenArea box{(gScreenColumns - width - 2) / 2, (gScreenRows - kUsualBoxHeight) / 2, width,
                       kUsualBoxHeight - 1 + title_lines};
  FillScreenArea(box, kBoxAttribute);
  DrawBox(box);
  DrawMultiLineText(box.column + 2, box.row, width - 3, title_lines, title, kKeepAttribute);
  MarkRowsDirty(box.row, box.row + box.height - 1);
  FlushScreenBuffer();
  return {box.column + 2, box.row + title_lines + 1};
}

EFI_STATUS ReadPasswordKeys(std::span<CHAR16> buffer, FieldPosition at) {
  const size_t max_length = buffer.size() - 1;
  std::ranges::fill(buffer, CHAR_NULL);
  if (auto* provider = BindPostUiProvider())
    return provider->UiReadPasswordKeys(buffer.data(), max_length, at.column, at.row, 0);

  for (size_t length = 0;;) {
    ShowField(at, length, max_length);
    const auto [scan_code, character] = WaitForKey();
    if (character == CHAR_CARRIAGE_RETURN || (scan_code == SCAN_ESC && character == CHAR_NULL)) {
      ResetKeyboard();
      return character == CHAR_CARRIAGE_RETURN ? EFI_SUCCESS : EFI_ABORTED;
    }
    if (scan_code == SCAN_NULL && character == CHAR_NULL) InvalidKeyHook();
    if (character == CHAR_BACKSPACE && length > 0) buffer[--length] = CHAR_NULL;
    if (character >= u' ' && character <= u'~' && length < max_length) buffer[length++] = character;
  }
}

void ShowPasswordErrorBox(size_t width, EFI_STRING_ID message_id, FieldPosition at, WaitForEnter wait) {
  if (auto* provider = BindPostUiProvider()) {
    return provider->UiShowPasswordErrorBox(width, message_id, at.column, at.row, wait == WaitForEnter::Yes);
  }
  const std::u16string message = EngineText(message_id);
  width = std::max(width, TextCells(message));
  ShowLine(at, width, kBoxAttribute, message);
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
  if (wait == WaitForEnter::No) return;
  while (WaitForKey().UnicodeChar != CHAR_CARRIAGE_RETURN) continue;
  ShowLine(at, width, kBoxAttribute, {});
}

void SettleKeyboard() {
  PollHotKeysHook();
  ResetKeyboard();
}
