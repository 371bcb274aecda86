// The text console: keyboards and character output.
#pragma once

#include "platform/uefi/base.h"

inline constexpr UINT16 SCAN_NULL = 0x00;
inline constexpr UINT16 SCAN_UP = 0x01;
inline constexpr UINT16 SCAN_DOWN = 0x02;
inline constexpr UINT16 SCAN_RIGHT = 0x03;
inline constexpr UINT16 SCAN_LEFT = 0x04;
inline constexpr UINT16 SCAN_HOME = 0x05;
inline constexpr UINT16 SCAN_END = 0x06;
inline constexpr UINT16 SCAN_INSERT = 0x07;
inline constexpr UINT16 SCAN_DELETE = 0x08;
inline constexpr UINT16 SCAN_PAGE_UP = 0x09;
inline constexpr UINT16 SCAN_PAGE_DOWN = 0x0A;
inline constexpr UINT16 SCAN_F1 = 0x0B;
inline constexpr UINT16 SCAN_F2 = 0x0C;
inline constexpr UINT16 SCAN_F3 = 0x0D;
inline constexpr UINT16 SCAN_F4 = 0x0E;
inline constexpr UINT16 SCAN_F5 = 0x0F;
inline constexpr UINT16 SCAN_F6 = 0x10;
inline constexpr UINT16 SCAN_F7 = 0x11;
inline constexpr UINT16 SCAN_F8 = 0x12;
inline constexpr UINT16 SCAN_F9 = 0x13;
inline constexpr UINT16 SCAN_F10 = 0x14;
inline constexpr UINT16 SCAN_F11 = 0x15;
inline constexpr UINT16 SCAN_F12 = 0x16;
inline constexpr UINT16 SCAN_ESC = 0x17;
inline constexpr UINT16 SCAN_PAUSE = 0x48;

inline constexpr CHAR16 CHAR_NULL = 0x00;
inline constexpr CHAR16 CHAR_BACKSPACE = 0x08;
inline constexpr CHAR16 CHAR_TAB = 0x09;
inline constexpr CHAR16 CHAR_LINEFEED = 0x0A;
inline constexpr CHAR16 CHAR_CARRIAGE_RETURN = 0x0D;

struct EFI_INPUT_KEY {
  UINT16 ScanCode;
  CHAR16 UnicodeChar;
};

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("387477C1-69C7-11D2-8E39-00A0C969723B");

  EFI_STATUS(EFIAPI* Reset)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* self, BOOLEAN extended_verification);
  EFI_STATUS(EFIAPI* ReadKeyStroke)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* self, EFI_INPUT_KEY* key);
  EFI_EVENT WaitForKey;
};
static_assert(sizeof(EFI_SIMPLE_TEXT_INPUT_PROTOCOL) == 24);

inline constexpr UINT32 EFI_SHIFT_STATE_VALID = 0x80000000;
inline constexpr UINT32 EFI_RIGHT_SHIFT_PRESSED = 0x001;
inline constexpr UINT32 EFI_LEFT_SHIFT_PRESSED = 0x002;
inline constexpr UINT32 EFI_RIGHT_CONTROL_PRESSED = 0x004;
inline constexpr UINT32 EFI_LEFT_CONTROL_PRESSED = 0x008;
inline constexpr UINT32 EFI_RIGHT_ALT_PRESSED = 0x010;
inline constexpr UINT32 EFI_LEFT_ALT_PRESSED = 0x020;
inline constexpr UINT32 EFI_RIGHT_LOGO_PRESSED = 0x040;
inline constexpr UINT32 EFI_LEFT_LOGO_PRESSED = 0x080;
inline constexpr UINT32 EFI_MENU_KEY_PRESSED = 0x100;
inline constexpr UINT32 EFI_SYS_REQ_PRESSED = 0x200;

using EFI_KEY_TOGGLE_STATE = UINT8;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_TOGGLE_STATE_VALID = 0x80;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_KEY_STATE_EXPOSED = 0x40;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_SCROLL_LOCK_ACTIVE = 0x01;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_NUM_LOCK_ACTIVE = 0x02;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_KEY_STATE {
  UINT32 KeyShiftState;
  EFI_KEY_TOGGLE_STATE KeyToggleState;
};

struct EFI_KEY_DATA {
  EFI_INPUT_KEY Key;
  EFI_KEY_STATE KeyState;
};
static_assert(sizeof(EFI_KEY_DATA) == 12);

using EFI_KEY_NOTIFY_FUNCTION = EFI_STATUS(EFIAPI*)(EFI_KEY_DATA* key);

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DD9E7534-7762-4698-8C14-F58517A625AA");
  using Self = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

  EFI_STATUS(EFIAPI* Reset)(Self* self, BOOLEAN extended_verification);
  EFI_STATUS(EFIAPI* ReadKeyStrokeEx)(Self* self, EFI_KEY_DATA* key);
  EFI_EVENT WaitForKeyEx;
  EFI_STATUS(EFIAPI* SetState)(Self* self, const EFI_KEY_TOGGLE_STATE* state);
  EFI_STATUS(EFIAPI* RegisterKeyNotify)
  (Self* self, const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify, void** registration);
  EFI_STATUS(EFIAPI* UnregisterKeyNotify)(Self* self, void* registration);
};
static_assert(sizeof(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL) == 48);

// A text attribute is a foreground colour (low nibble) and one of the first eight colours as background.
inline constexpr UINT8 EFI_BLACK = 0x00;
inline constexpr UINT8 EFI_BLUE = 0x01;
inline constexpr UINT8 EFI_GREEN = 0x02;
inline constexpr UINT8 EFI_CYAN = 0x03;
inline constexpr UINT8 EFI_RED = 0x04;
inline constexpr UINT8 EFI_MAGENTA = 0x05;
inline constexpr UINT8 EFI_BROWN = 0x06;
inline constexpr UINT8 EFI_LIGHTGRAY = 0x07;
inline constexpr UINT8 EFI_DARKGRAY = 0x08;
inline constexpr UINT8 EFI_LIGHTBLUE = 0x09;
inline constexpr UINT8 EFI_LIGHTGREEN = 0x0A;
inline constexpr UINT8 EFI_LIGHTCYAN = 0x0B;
inline constexpr UINT8 EFI_LIGHTRED = 0x0C;
inline constexpr UINT8 EFI_LIGHTMAGENTA = 0x0D;
inline constexpr UINT8 EFI_YELLOW = 0x0E;
inline constexpr UINT8 EFI_WHITE = 0x0F;
inline constexpr UINT8 EFI_BACKGROUND_BLACK = 0x00;
inline constexpr UINT8 EFI_BACKGROUND_BLUE = 0x10;
inline constexpr UINT8 EFI_BACKGROUND_GREEN = 0x20;
inline constexpr UINT8 EFI_BACKGROUND_CYAN = 0x30;
inline constexpr UINT8 EFI_BACKGROUND_RED = 0x40;
inline constexpr UINT8 EFI_BACKGROUND_MAGENTA = 0x50;
inline constexpr UINT8 EFI_BACKGROUND_BROWN = 0x60;
inline constexpr UINT8 EFI_BACKGROUND_LIGHTGRAY = 0x70;

constexpr UINT8 TextAttribute(UINT8 foreground, UINT8 background) {
  return static_cast<UINT8>(foreground | background << 4);
}

inline constexpr CHAR16 BOXDRAW_HORIZONTAL = 0x2500;
inline constexpr CHAR16 BOXDRAW_VERTICAL = 0x2502;
inline constexpr CHAR16 BOXDRAW_DOWN_RIGHT = 0x250C;
inline constexpr CHAR16 BOXDRAW_DOWN_LEFT = 0x2510;
inline constexpr CHAR16 BOXDRAW_UP_RIGHT = 0x2514;
inline constexpr CHAR16 BOXDRAW_UP_LEFT = 0x2518;
inline constexpr CHAR16 BOXDRAW_VERTICAL_RIGHT = 0x251C;
inline constexpr CHAR16 BOXDRAW_VERTICAL_LEFT = 0x2524;
inline constexpr CHAR16 BLOCKELEMENT_FULL_BLOCK = 0x2588;
inline constexpr CHAR16 BLOCKELEMENT_LIGHT_SHADE = 0x2591;
inline constexpr CHAR16 GEOMETRICSHAPE_UP_TRIANGLE = 0x25B2;
inline constexpr CHAR16 GEOMETRICSHAPE_RIGHT_TRIANGLE = 0x25BA;
inline constexpr CHAR16 GEOMETRICSHAPE_DOWN_TRIANGLE = 0x25BC;
inline constexpr CHAR16 GEOMETRICSHAPE_LEFT_TRIANGLE = 0x25C4;

struct EFI_SIMPLE_TEXT_OUTPUT_MODE {
  INT32 MaxMode;
  INT32 Mode;
  INT32 Attribute;
  INT32 CursorColumn;
  INT32 CursorRow;
  BOOLEAN CursorVisible;
};
static_assert(sizeof(EFI_SIMPLE_TEXT_OUTPUT_MODE) == 24);

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("387477C2-69C7-11D2-8E39-00A0C969723B");
  using Self = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

  EFI_STATUS(EFIAPI* Reset)(Self* self, BOOLEAN extended_verification);
  EFI_STATUS(EFIAPI* OutputString)(Self* self, const CHAR16* text);
  EFI_STATUS(EFIAPI* TestString)(Self* self, const CHAR16* text);
  EFI_STATUS(EFIAPI* QueryMode)(Self* self, UINTN mode, UINTN* columns, UINTN* rows);
  EFI_STATUS(EFIAPI* SetMode)(Self* self, UINTN mode);
  EFI_STATUS(EFIAPI* SetAttribute)(Self* self, UINTN attribute);
  EFI_STATUS(EFIAPI* ClearScreen)(Self* self);
  EFI_STATUS(EFIAPI* SetCursorPosition)(Self* self, UINTN column, UINTN row);
  EFI_STATUS(EFIAPI* EnableCursor)(Self* self, BOOLEAN visible);
  EFI_SIMPLE_TEXT_OUTPUT_MODE* Mode;
};
static_assert(offsetof(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL, Mode) == 72);

// Tags, without an interface, on the devices that the console splitter is to use.
inline constexpr EFI_GUID kConsoleInDeviceGuid = Guid("D3B36F2B-D551-11D4-9A46-0090273FC14D");
inline constexpr EFI_GUID kConsoleOutDeviceGuid = Guid("D3B36F2C-D551-11D4-9A46-0090273FC14D");
inline constexpr EFI_GUID kStandardErrorDeviceGuid = Guid("D3B36F2D-D551-11D4-9A46-0090273FC14D");
