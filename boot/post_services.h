// The two protocols through which the firmware and other drivers reach the front end during POST.
#pragma once

#include "platform/protocols/logo_status.h"
#include "platform/protocols/post_services.h"

// The installed tables. The graphical setup replaces some members while it runs.
extern POST_SERVICES_PROTOCOL gPostServices;
extern LOGO_STATUS_PROTOCOL gLogoStatus;

// Cleared while the graphical setup has the screen.
inline bool gPostTextEnabled = true;

EFI_STATUS EFIAPI ShowPostMessage(const CHAR16* text);

// The logo screen
EFI_STATUS EFIAPI ShowLogoScreenText(const CHAR16* text, UINTN x, UINTN y, ImageAlignment alignment,
                                     EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                     EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
EFI_STATUS EFIAPI StartPostProgress(UINTN left, UINTN top, UINTN width, UINTN height, UINTN steps);
EFI_STATUS EFIAPI AdvancePostProgress();

// Popups
EFI_STATUS EFIAPI ShowPostMessageBox(const CHAR16* title, const CHAR16* message, UINT8 type, UINT8* answer);
EFI_STATUS EFIAPI ShowPostTimedMessageBox(const CHAR16* title, const CHAR16* message, UINTN seconds, EFI_EVENT* timer);
EFI_STATUS EFIAPI ShowPostMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, POST_MENU_ITEM* items,
                               UINT16 count, UINT16* selection);
EFI_STATUS EFIAPI ShowPostMessageBoxEx(const CHAR16* title, const CHAR16* message, const CHAR16* footer, UINT32 style,
                                       UINT8 type, const EFI_STRING_ID* buttons, UINT16 button_count,
                                       const POST_HOT_KEY* keys, UINT16 key_count, UINT8* answer,
                                       POST_HOT_KEY* key_pressed);
EFI_STATUS EFIAPI ShowPostInfoBox(InfoBoxOperation operation, const CHAR16* title, const CHAR16* message,
                                  const CHAR16* footer, UINTN percent, void** box, POST_HOT_KEY* key_pressed);
EFI_STATUS EFIAPI ShowPostTextEntryForm(EFI_HII_HANDLE package, EFI_STRING_ID title, POST_TEXT_ENTRY_ITEM* items,
                                        UINT16 count, POST_TEXT_VALIDATOR validator);
