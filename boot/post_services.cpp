#include "boot/post_services.h"

#include "boot/post/post_flow.h"
#include "boot/services/ui_provider.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/post_status.h"
#include "engine/text/post_screen.h"
#include "engine/text/screen.h"
#include "platform/services.h"
#include "platform/text.h"

namespace {

EFI_STATUS CheckTextOutput() {
  if (!gPostTextEnabled) return EFI_UNSUPPORTED;
  return gST->ConOut ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI ShowPostMessageEx(const CHAR16* text, UINTN mode) {
  if (const EFI_STATUS status = CheckTextOutput(); EFI_ERROR(status)) return status;
  if (mode != kPostMessageAtCursor) return EFI_UNSUPPORTED;
  WritePostMessage(BoundedText(text), MessageMode::AtCursor);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SwitchToTextPostScreen() {
  if (!gPostTextEnabled || !IsLogoShown()) return EFI_UNSUPPORTED;
  LocateGraphicsOutput();
  if (!gGraphicsOutput) return EFI_UNSUPPORTED;
  gLogoMode = LogoMode::Text;
  ClearGraphicsScreen();
  ClearBootLogoDisplayed();
  MarkScreenDirty();
  FlushScreenBuffer();
  ShowTextPostScreen();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPostCursorPosition(UINTN column, UINTN row) {
  if (column >= gScreenColumns || row >= gScreenRows) return EFI_UNSUPPORTED;
  gPostCursorColumn = column;
  gPostCursorRow = row;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostCursorPosition(UINTN* column, UINTN* row) {
  if (!column || !row) return EFI_INVALID_PARAMETER;
  *column = std::min(gPostCursorColumn, gScreenColumns - 1);
  *row = std::min(gPostCursorRow, gScreenRows - 1);
  return EFI_SUCCESS;
}

PostStatus EFIAPI GetPostStatus() {
  if (gPostUiProvider && gEngineFlags.provider_has_status == 1) return gPostUiProvider->UiGetPostStatus();
  return gPostStatus;
}

EFI_STATUS EFIAPI SetPostAttribute(UINT8 attribute) {
  gPostAttribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostAttribute(UINT8* attribute) {
  if (!attribute) return EFI_INVALID_PARAMETER;
  *attribute = gPostAttribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI InvalidateBootLogo() {
  ClearBootLogoDisplayed();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI ShowPostMessage(const CHAR16* text) {
  if (const EFI_STATUS status = CheckTextOutput(); EFI_ERROR(status)) return status;
  WritePostMessage(BoundedText(text), MessageMode::Line);
  return EFI_SUCCESS;
}

POST_SERVICES_PROTOCOL gPostServices = {
    .RunPostFlow = RunPostFlow,
    .ShowPostMessage = ShowPostMessage,
    .ShowPostMessageEx = ShowPostMessageEx,
    .ShowLogoScreenText = ShowLogoScreenText,
    .ShowPostMessageBox = ShowPostMessageBox,
    .SwitchToTextPostScreen = SwitchToTextPostScreen,
    .SetPostCursorPosition = SetPostCursorPosition,
    .GetPostCursorPosition = GetPostCursorPosition,
    .StartPostProgress = StartPostProgress,
    .AdvancePostProgress = AdvancePostProgress,
    .GetPostStatus = GetPostStatus,
    .ShowPostTimedMessageBox = ShowPostTimedMessageBox,
    .SetPostAttribute = SetPostAttribute,
    .ShowPostMenu = ShowPostMenu,
    .ShowPostMessageBoxEx = ShowPostMessageBoxEx,
    .ShowPostInfoBox = ShowPostInfoBox,
    .GetPostAttribute = GetPostAttribute,
    .ShowPostTextEntryForm = ShowPostTextEntryForm,
};

LOGO_STATUS_PROTOCOL gLogoStatus = {InvalidateBootLogo};
