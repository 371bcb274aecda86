/*
 * Plays both flash drivers through two global records. InstallFakeFlash points a record's protocol
 * at its own fields and publishes it; for gCarried this happens when the driver inside an update
 * file is started. ResetFakeFlash replaces both records, so it has to run before a test scripts or
 * installs them.
 */
#include "tests/update/fake_flash.h"

#include <algorithm>

#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/services.h"
#include "tests/sim/firmware.h"
#include "tests/support/update_images.h"
#include "toolkit/widgets/progress_bar.h"
#include "update/flash_utility.h"

namespace {

constexpr UINTN kStepMicroseconds = 60'000;

UINTN EFIAPI FakeCheck(const void*, FLASH_PROGRESS, UINTN, FLASH_PROTOCOL* self) {
  return (self == &gResident.protocol ? gResident : gCarried).check_result;
}

UINT32 BarFill() {
  MENU_NODE* bar = gQyFlashPage ? FindNodeByKey(gQyFlashPage, flash_key::kProgressBar) : nullptr;
  if (!bar || !bar->widget) return ~0u;
  return static_cast<UINT32>(static_cast<CProgressBar*>(bar->widget.Get())->GetBar().GetWidth());
}

// Gets no self pointer, so it works on gCarried whichever table it is called through. Ten steps of
// 100 take the counter from 1000 to 0, and the scripted result comes only after the last one.
UINTN EFIAPI FakeWrite(const void*, FLASH_PROGRESS progress, UINTN) {
  for (UINT32 step = 0; step < kWriteSteps; ++step) {
    gBS->Stall(kStepMicroseconds);
    // The hook is emptied before it runs, so it cannot run twice.
    if (step == kWriteSteps / 2 && gDuringWrite) std::exchange(gDuringWrite, nullptr)();
    gCarried.progress -= kStepSize;
    progress();
    gBarValues.push_back(BarFill());
    gPagesWhileWriting.push_back(gShownPage);
  }
  return gCarried.flash_result;
}

}  // namespace

void ResetFakeFlash() {
  gResident = {};
  gCarried = {};
  gBarValues.clear();
  gPagesWhileWriting.clear();
  gDuringWrite = nullptr;
}

void InstallFakeFlash(FakeFlash& flash) {
  // The texts are taken over now, so `error` must be set before the install; check_result and
  // flash_result are read at the call.
  flash.info.model = flash.model;
  flash.info.version_major = flash.major;
  flash.info.version_minor = flash.minor;
  flash.info.date = flash.date;
  flash.info.error = flash.error;
  flash.info.mode = &flash.mode;
  flash.info.progress = &flash.progress;
  flash.protocol.info = &flash.info;
  flash.protocol.Flash = FakeWrite;
  flash.protocol.Check = FakeCheck;
  flash.handle = nullptr;
  InstallProtocol(flash.handle, &flash.protocol);
}

Buffer CarryingUpdateFile(sim::Firmware& firmware) {
  const Buffer driver = firmware.MakeApplication("carried flash driver", [](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    InstallFakeFlash(gCarried);
    return EFI_SUCCESS;
  });
  return MakeUpdateFile(MakeVolume({MakeFile(kFlashDriverFileGuid, {MakeSection(EFI_SECTION_PE32, driver)})}));
}

// The block holds only the address and size of `file`, so the caller must keep the buffer alive
// and unchanged.
void LeaveCapsule(sim::Firmware& firmware, const Buffer& file) {
  struct {
    UINT64 base;
    UINT64 length;
  } const capsule = {reinterpret_cast<uintptr_t>(file.data()), file.size()};
  firmware.AddHob(EFI_HOB_TYPE_UEFI_CAPSULE, BytesOf(capsule));
}
