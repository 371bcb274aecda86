#include "tests/update/fake_flash.h"

#include <algorithm>

#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "platform/services.h"
#include "toolkit/widgets/progress_bar.h"
#include "update/flash_image.h"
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

UINTN EFIAPI FakeWrite(const void*, FLASH_PROGRESS progress, UINTN) {
  for (UINT32 step = 0; step < kWriteSteps; ++step) {
    gBS->Stall(kStepMicroseconds);
    if (step == kWriteSteps / 2 && gDuringWrite) std::exchange(gDuringWrite, nullptr)();
    gCarried.progress -= kStepSize;
    progress();
    gBarValues.push_back(BarFill());
    gPagesWhileWriting.push_back(gShownPage);
  }
  return gCarried.flash_result;
}

bool Starts(Bytes file, std::string_view word) {
  return file.size() >= word.size() && std::equal(word.begin(), word.end(), file.begin());
}

}  // namespace

void ResetFakeFlash() {
  gResident = {};
  gCarried = {};
  gBarValues.clear();
  gPagesWhileWriting.clear();
  gCapsule.reset();
  gDuringWrite = nullptr;
}

void InstallFakeFlash(FakeFlash& flash) {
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

extern "C" EFI_STATUS __wrap__Z24LoadFlashDriverFromImageSt4spanIKhLm18446744073709551615EE11ImageOrigin(Bytes file,
                                                                                                         ImageOrigin) {
  if (Starts(file, "REFUSED")) return EFI_SECURITY_VIOLATION;
  if (!Starts(file, "DRIVER")) return EFI_NOT_FOUND;
  if (auto* resident = LocateProtocol<FLASH_PROTOCOL>()) {
    for (EFI_HANDLE handle : HandlesWith(FLASH_PROTOCOL::kGuid)) UninstallProtocol(handle, resident);
  }
  InstallFakeFlash(gCarried);
  return EFI_SUCCESS;
}

extern "C" EFI_STATUS __wrap__Z15CheckFlashImageSt4spanIKhLm18446744073709551615EEmR14FLASH_PROTOCOL(
    Bytes file, EFI_STATUS status, FLASH_PROTOCOL& protocol) {
  *protocol.info->mode = kFlashMode;
  return protocol.Check(file.data(), nullptr, kFlashBlockArgument, &protocol) == 0 ? status : EFI_UNSUPPORTED;
}

// Only C++ calls it: the name is the linker's, not a C interface.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
extern "C" std::optional<Bytes> __wrap__Z16FindFlashCapsulev() {
  if (!gCapsule) return std::nullopt;
  return Bytes(*gCapsule);
}
#pragma clang diagnostic pop
