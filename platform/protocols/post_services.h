// What the front end offers the firmware and other drivers during POST: the power-on flow itself, messages and popups.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/hii.h"

// How far the power-on has come. The order matters: phases are compared.
enum class PostStatus : UINTN {
  DriverStarted,
  TextScreen,
  LogoScreen,
  FlowStarted,
  EnteringSetup,
  InSetup,
  BootMenu,
  Booting,
};

// Where on the graphics screen an image or a line of text goes. Every value after Center means "at the given point".
enum class ImageAlignment : UINT32 {
  LeftTop,
  CenterTop,
  RightTop,
  CenterRight,
  RightBottom,
  CenterBottom,
  LeftBottom,
  CenterLeft,
  Center,
  AtPoint,
};

// The only mode of ShowPostMessageEx.
inline constexpr UINTN kPostMessageAtCursor = 1;

// The low nibble of a message box's type. The high nibble aligns the message: 0 centred, 1 left, 2 right.
inline constexpr UINT8 kMessageBoxNoButtons = 0;
inline constexpr UINT8 kMessageBoxOk = 1;
inline constexpr UINT8 kMessageBoxOkCancel = 2;
inline constexpr UINT8 kMessageBoxYesNo = 3;
inline constexpr UINT8 kMessageBoxCallerButtons = 4;
inline constexpr UINT8 kMessageBoxProgress = 5;

// A message box's style: the low byte picks its colours.
inline constexpr UINT32 kMessageStyleAlert = 5;
inline constexpr UINT32 kMessageStyleClearScreen = 0x1000;

enum class InfoBoxOperation : UINT8 { Open = 1, Update, Close };

// All zero is no key.
struct POST_HOT_KEY {
  UINT16 scan_code;
  CHAR16 character;
  UINT32 shift_state;

  bool operator==(const POST_HOT_KEY&) const = default;
};
static_assert(sizeof(POST_HOT_KEY) == 8);

enum class PostMenuItemKind : UINT8 { Normal, Disabled, HiddenHotKey, HiddenAbortKey };

struct POST_MENU_ITEM {
  static constexpr EFI_STRING_ID kSeparator = 0;
  static constexpr EFI_STRING_ID kHidden = 1;

  EFI_STRING_ID text;
  POST_HOT_KEY hot_key;
  // Runs when the item is chosen. Without one, choosing the item ends the menu.
  EFI_STATUS(EFIAPI* callback)(void* context, void* list, UINT16* index);
  void* context;
  PostMenuItemKind kind;
};
static_assert(sizeof(POST_MENU_ITEM) == 40 && offsetof(POST_MENU_ITEM, hot_key) == 4 &&
              offsetof(POST_MENU_ITEM, callback) == 16 && offsetof(POST_MENU_ITEM, kind) == 32);

// Any other value admits every character.
enum class CharacterClass : UINT8 { Any, Digits, Letters, LettersAndDigits, Validated };

struct POST_TEXT_ENTRY_ITEM {
  EFI_STRING_ID prompt;
  UINT8 max_length;
  CharacterClass character_class;
  BOOLEAN masked;
  CHAR16* buffer;  // The initial and the entered text; holds max_length + 1 characters.
};
static_assert(sizeof(POST_TEXT_ENTRY_ITEM) == 16 && offsetof(POST_TEXT_ENTRY_ITEM, buffer) == 8);

using POST_TEXT_VALIDATOR = BOOLEAN(EFIAPI*)(UINTN item, UINTN character, const CHAR16* text);

struct POST_SERVICES_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF");

  EFI_STATUS(EFIAPI* RunPostFlow)();
  EFI_STATUS(EFIAPI* ShowPostMessage)(const CHAR16* text);
  EFI_STATUS(EFIAPI* ShowPostMessageEx)(const CHAR16* text, UINTN mode);
  EFI_STATUS(EFIAPI* ShowLogoScreenText)
  (const CHAR16* text, UINTN x, UINTN y, ImageAlignment alignment, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
   EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  EFI_STATUS(EFIAPI* ShowPostMessageBox)(const CHAR16* title, const CHAR16* message, UINT8 type, UINT8* answer);
  EFI_STATUS(EFIAPI* SwitchToTextPostScreen)();
  EFI_STATUS(EFIAPI* SetPostCursorPosition)(UINTN column, UINTN row);
  EFI_STATUS(EFIAPI* GetPostCursorPosition)(UINTN* column, UINTN* row);
  EFI_STATUS(EFIAPI* StartPostProgress)(UINTN left, UINTN top, UINTN width, UINTN height, UINTN steps);
  EFI_STATUS(EFIAPI* AdvancePostProgress)();
  PostStatus(EFIAPI* GetPostStatus)();
  EFI_STATUS(EFIAPI* ShowPostTimedMessageBox)
  (const CHAR16* title, const CHAR16* message, UINTN seconds, EFI_EVENT* timer);
  EFI_STATUS(EFIAPI* SetPostAttribute)(UINT8 attribute);
  EFI_STATUS(EFIAPI* ShowPostMenu)
  (EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, POST_MENU_ITEM* items, UINT16 count,
   UINT16* selection);
  EFI_STATUS(EFIAPI* ShowPostMessageBoxEx)
  (const CHAR16* title, const CHAR16* message, const CHAR16* footer, UINT32 style, UINT8 type,
   const EFI_STRING_ID* buttons, UINT16 button_count, const POST_HOT_KEY* keys, UINT16 key_count, UINT8* answer,
   POST_HOT_KEY* key_pressed);
  EFI_STATUS(EFIAPI* ShowPostInfoBox)
  (InfoBoxOperation operation, const CHAR16* title, const CHAR16* message, const CHAR16* footer, UINTN percent,
   void** box, POST_HOT_KEY* key_pressed);
  EFI_STATUS(EFIAPI* GetPostAttribute)(UINT8* attribute);
  EFI_STATUS(EFIAPI* ShowPostTextEntryForm)
  (EFI_HII_HANDLE package, EFI_STRING_ID title, POST_TEXT_ENTRY_ITEM* items, UINT16 count,
   POST_TEXT_VALIDATOR validator);
};
static_assert(sizeof(POST_SERVICES_PROTOCOL) == 18 * sizeof(void*));
