// An add-in card's driver that shows its own forms through the form browser while the machine powers on. Its link
// check answers with the POST services' message box, and each step is traced.
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/protocols/post_notice.h"
#include "platform/protocols/post_services.h"
#include "platform/services.h"
#include "platform/uefi/hii_config.h"
#include "tests/machine/drivers/own_forms/card.forms.h"

namespace {

// Puts a device path, a configuration access protocol and the card's form package on the gDriver
// handle, then publishes a notice on the image handle whose Ask step opens the form browser on
// those forms. While the browser runs, control comes back through gConfigAccess, where Callback
// turns the link check question into a POST message box. The forms have to be registered before
// the notice is published, because ShowForms passes gForms to the browser.
EFI_HANDLE gDriver = nullptr;
EFI_HII_HANDLE gForms = nullptr;

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16*, const CHAR16** progress,
                                CHAR16**) {
  if (progress) *progress = nullptr;
  return EFI_NOT_FOUND;  // Its only store is a variable, which the browser reads itself.
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16*, const CHAR16** progress) {
  if (progress) *progress = nullptr;
  return EFI_NOT_FOUND;
}

void CheckLink() {
  const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  UINT8 answer = 0;
  const EFI_STATUS status = post->ShowPostMessageBox(u"Network Card", u"The link is up.", kMessageBoxOk, &answer);
  Trace("own forms: link check answered %r %d\n", status, answer);
}

EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           IfrType, EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
  if (question != card_forms::question::kCheckLink) return EFI_UNSUPPORTED;
  // Other browser actions on this question succeed without opening the box, so one change of the
  // question brings up one box.
  if (action == EFI_BROWSER_ACTION_CHANGED) CheckLink();
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess = {ExtractConfig, RouteConfig, Callback};

EFI_STATUS EFIAPI ShowForms(UINT8*) {
  auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  Trace("own forms: showing\n");
  const EFI_STATUS status = browser->SendForm(browser, &gForms, 1, nullptr, 0, nullptr, nullptr);
  Trace("own forms: shown: %r\n", status);
  // The browser's status goes only into the trace; the notice itself reports success either way.
  return EFI_SUCCESS;
}

POST_NOTICE_PROTOCOL gNotice = {.PendingAlways = 1, .Ask = ShowForms, .Show = []() EFIAPI {}};
POST_NOTICE_CHECK_PROTOCOL gCheck = {[](POST_NOTICE_PROTOCOL*) EFIAPI { return EFI_SUCCESS; }};

}  // namespace

EFI_STATUS OwnFormsEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  // Static, because the installed protocol is a pointer to these bytes, which must outlive the
  // entry point.
  static const DevicePath path = DevicePath().AppendNode(VENDOR_DEVICE_PATH{{}, card_forms::kFormsetGuid});
  EFI_STATUS status = InstallProtocol(gDriver, const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Get()));
  // Goes on the same handle as the device path. NewPackageList then ties the forms to that handle,
  // which is how the browser finds this protocol.
  if (!EFI_ERROR(status)) status = InstallProtocol(gDriver, &gConfigAccess);
  if (!EFI_ERROR(status)) {
    const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(card_forms::kPackageList);
    status = database->NewPackageList(database, list, gDriver, &gForms);
  }
  if (EFI_ERROR(status)) return status;
  InstallProtocol(image, &gNotice);
  return InstallProtocol(image, &gCheck);
}
