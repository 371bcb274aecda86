// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/post_services.h"
#include "engine/host.h"

// The POST flow and the boot options

EFI_STATUS EFIAPI RunPostFlow() { return EFI_UNSUPPORTED; }
void BuildBootHotKeyList() {}
OptionSummary SummarizeBootOptions() { return {}; }
OptionSummary SummarizeDriverOptions() { return {}; }
std::optional<Buffer> ReorderBbsPriority(Bytes, UINT32, UINT16) { return std::nullopt; }
std::optional<std::vector<EFI_HANDLE>> GetBbsDeviceHandles() { return std::nullopt; }

// Forms

void InstallFormBrowser(EFI_HANDLE) {}
void CloseForms() {}
EFI_STATUS InitHiiSetupData() { return EFI_SUCCESS; }
EFI_STATUS BroadcastControlCallback(CALLBACK_ACTION) { return EFI_SUCCESS; }
std::optional<Buffer> ExtractVariableConfig(const VARIABLE_INFO&, size_t, size_t) { return std::nullopt; }
EFI_STATUS RouteVariableConfig(const VARIABLE_INFO&, Bytes) { return EFI_NOT_FOUND; }

// The graphical setup

void BuildSetupPageTree(const PAGE_INFO&) {}
void OpenSetupPage(PageId) {}

// The logo screen

void DrawPostProgressBar() {}
std::optional<PixelImage> CaptureGraphicsScreen() { return std::nullopt; }
void RestoreGraphicsScreen(const PixelImage&) {}
size_t DrawPostImageAt(Bytes, size_t, size_t) { return 0; }
void DrawBmpImageAt(Bytes, size_t, size_t) {}
EFI_STATUS EFIAPI ShowLogoScreenText(const CHAR16*, UINTN, UINTN, ImageAlignment, EFI_GRAPHICS_OUTPUT_BLT_PIXEL,
                                     EFI_GRAPHICS_OUTPUT_BLT_PIXEL) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI StartPostProgress(UINTN, UINTN, UINTN, UINTN, UINTN) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI AdvancePostProgress() { return EFI_UNSUPPORTED; }

// Popups

EFI_STATUS EFIAPI ShowPostMessageBox(const CHAR16*, const CHAR16*, UINT8, UINT8*) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI ShowPostTimedMessageBox(const CHAR16*, const CHAR16*, UINTN, EFI_EVENT*) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI ShowPostMenu(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, POST_MENU_ITEM*, UINT16, UINT16*) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI ShowPostMessageBoxEx(const CHAR16*, const CHAR16*, const CHAR16*, UINT32, UINT8, const EFI_STRING_ID*,
                                       UINT16, const POST_HOT_KEY*, UINT16, UINT8*, POST_HOT_KEY*) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI ShowPostInfoBox(InfoBoxOperation, const CHAR16*, const CHAR16*, const CHAR16*, UINTN, void**,
                                  POST_HOT_KEY*) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI ShowPostTextEntryForm(EFI_HII_HANDLE, EFI_STRING_ID, POST_TEXT_ENTRY_ITEM*, UINT16,
                                        POST_TEXT_VALIDATOR) {
  return EFI_UNSUPPORTED;
}
