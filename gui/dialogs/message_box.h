// The shared message box: one page over the page the user is on, with a title, a text and one or two buttons. A
// confirmation fills it with a result code and shows it without waiting; the exit actions' button handlers carry the
// code out. ShowMessageBox is the blocking form, which waits in a nested loop for the answer.
#pragma once

#include <array>

#include "gui/menu/menu_types.h"
#include "platform/protocols/post_services.h"
#include "platform/protocols/setup_variable_access.h"

// The standard messages, by row of gMessageDescriptors.
enum class MessageRow : size_t {
  LoadPreviousValues,
  LoadFailSafeDefaults,
  LoadOptimizedDefaults,
  SaveSetupValues,
  SaveAndExit,
  ExitWithoutSaving,
  SaveAndReset,
  ResetWithoutSaving,
  GeneralHelp,
  SaveUserDefaults,
  RestoreUserDefaults,
  InvalidPassword,
  ClearOldPassword,
  ClearOld,
};
inline constexpr size_t kMessageDescriptorCount = 14;
extern const std::array<MESSAGE_DESCRIPTOR, kMessageDescriptorCount> gMessageDescriptors;
const MESSAGE_DESCRIPTOR& StandardMessage(MessageRow row);

// Messages of the same form outside the table.
extern const MESSAGE_DESCRIPTOR kSecureBootNoticeMessage;
extern const MESSAGE_DESCRIPTOR kInvalidInputRangeMessage;
extern const MESSAGE_DESCRIPTOR kInvalidCurrentPasswordMessage;
extern const MESSAGE_DESCRIPTOR kNoValidFileMessage;

// A message of the setup's own texts.
constexpr MESSAGE_DESCRIPTOR MakeMessage(EFI_STRING_ID title, EFI_STRING_ID text) {
  return MESSAGE_DESCRIPTOR{
      .reserved0 = 0, .title = title, .reserved4 = 0, .package = ~UINT64{0}, .text = text, .reserved18 = {}};
}

// The root of the message-box page; null until it is built.
inline MENU_NODE* gMessageBoxPage = nullptr;
// 1 while a box is open and after Cancel or No, 0 after Ok or Yes.
inline UINT32 gMessageBoxResult = 1;

// The answers that gMessageBoxResult holds.
inline constexpr UINT32 kMessageBoxAccepted = 0;
inline constexpr UINT32 kMessageBoxRefused = 1;

// The result codes that the dialogs hand the message box's buttons.
namespace dialog_result {
inline constexpr UINT32 kClearPassword = 18;  // Ok clears the question's password.
inline constexpr UINT32 kRetryPassword = 19;  // Back to the password dialog.
inline constexpr UINT32 kNoOptions = 21;      // Only closes the box.
// Of a blocking box: Ok or Yes sets kMessageBoxAccepted and ends the loop, Cancel or No kMessageBoxRefused.
inline constexpr UINT32 kModalAnswer = 22;
}  // namespace dialog_result

// How ShowMessageBox lays the box out: kMessageBoxOk (one Ok button), kMessageBoxYesNo, or any other type for Ok and
// Cancel (platform/protocols/post_services.h).
UINT32 ShowMessageBox(const MESSAGE_DESCRIPTOR& descriptor, UINT8 type);
// `text` goes into a string of this call's own; the answer into `answer` when it is given. EFI_SUCCESS.
EFI_STATUS ShowMessageBoxText(EFI_STRING_ID title, std::u16string_view text, UINT8 type, UINT8* answer);
EFI_STATUS ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 type, UINT8* answer);
// Both texts go into strings of its own. It serves the POST services' message box while the setup runs.
EFI_STATUS EFIAPI ShowMessageBoxTexts(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* answer);

// Puts the message and Ok and Cancel into the page and `result_code` into both buttons; it does not show the page.
// Nothing happens unless the message-box page is built.
void FillMessageBoxPage(const MESSAGE_DESCRIPTOR& descriptor, UINT32 result_code);
// The result code that a button of the message box carries.
UINT32 MessageBoxResultCode(const MENU_ITEM& item);

// Makes the page afresh; leaves gMessageBoxPage null when it cannot.
void BuildMessageBoxPage();
// Frees the page's nodes and widgets.
void FreeMessageBoxPage();

// The button handlers that decide what a result code does (the exit actions); they do nothing for kNoItem. The result
// code is the one that FillMessageBoxPage stored in the button's item (MessageBoxResultCode).
void OnMessageBoxOk(MENU_ITEM& item, const Value* data);
void OnMessageBoxCancel(MENU_ITEM& item, const Value* data);
