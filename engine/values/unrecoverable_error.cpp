#include "engine/values/unrecoverable_error.h"

#include "engine/text/hii_strings.h"
#include "platform/protocols/post_services.h"
#include "platform/services.h"
#include "platform/uefi/text_console.h"
#include "resources/string_ids.h"

EFI_STATUS ShowUnrecoverableError(const CHAR16* text) {
  constexpr UINTN kSecondsShown = 20;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>()) {
    EFI_EVENT timer = nullptr;
    status = post->ShowPostTimedMessageBox(EngineText(str::kUnrecoverableError).c_str(), text, kSecondsShown, &timer);
  }
  if (EFI_ERROR(status) && gST->ConOut) gST->ConOut->OutputString(gST->ConOut, text);
  return status;
}
