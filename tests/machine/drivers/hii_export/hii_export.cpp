// Leaves a copy of the whole HII database in memory, from which the tests learn the console's glyphs.
// It is dispatched after the product, and so is notified after the product has set its console up.
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "platform/protocols/console_control.h"
#include "platform/uefi/hii.h"

namespace {

Event gConsoleControlArrived;

void EFIAPI Export(EFI_EVENT, void*) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  UINTN size = 0;
  database->ExportPackageLists(database, nullptr, &size, nullptr);
  const auto lists = AllocatePool<EFI_HII_PACKAGE_LIST_HEADER>(size);
  const EFI_STATUS status = database->ExportPackageLists(database, nullptr, &size, lists.get());
  if (EFI_ERROR(status)) {
    Trace("hii export: %r\n", status);
  } else {
    Trace("hii export: at %x size %x\n", reinterpret_cast<UINTN>(lists.get()), size);
  }
  hardware::Halt();
}

}  // namespace

EFI_STATUS HiiExportEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gConsoleControlArrived.CreateProtocolNotify(CONSOLE_CONTROL_PROTOCOL::kGuid, Export);
}
