#include "boot/security_violation.h"

#include <utility>

#include "boot/post_services.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "engine/text/post_screen.h"
#include "engine/text/screen.h"
#include "resources/string_ids.h"

namespace {

void ShowViolationBox() {
  SetConsoleModeForScreen();
  ClearScreen();
  UINT8 answer = 0;
  ShowPostMessageBoxEx(EngineText(str::kSecureBootViolationTitle).c_str(),
                       EngineText(str::kSecureBootViolationText).c_str(), nullptr, kMessageStyleAlert,
                       kMessageBoxCallerButtons, &str::kOk, 1, nullptr, 0, &answer, nullptr);
}

}  // namespace

void ShowSecurityViolationPopup(EFI_STATUS status) {
  if (status == EFI_SECURITY_VIOLATION) ShowViolationBox();
}

void ShowBootSecurityViolationPopup(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  // In this phase a message box puts back what it covered.
  const PostStatus phase = std::exchange(gPostStatus, PostStatus::InSetup);
  ShowViolationBox();
  gPostStatus = phase;
  ClearBootLogoDisplayed();
}
