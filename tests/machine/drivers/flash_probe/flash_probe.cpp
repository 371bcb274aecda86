// Hands the update file \UPDATE.CAP of a drive straight to the flash protocol, once the board waits for a key, and
// traces what Check and Flash answer and how long Flash took: the time of the bare driver, without a user interface.
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "platform/protocols/flash.h"
#include "platform/protocols/post_milestones.h"
#include "platform/services.h"
#include "platform/uefi/file_system.h"

namespace {

constexpr CHAR16 kUpdateFileName[] = u"\\UPDATE.CAP";
constexpr UINTN kCalibrationMicroseconds = 10'000;
constexpr uint64_t kMicrosecondsPerMillisecond = 1000;

Event gTimeoutBegins;
UINTN gSteps = 0;

UINTN EFIAPI CountStep() {
  ++gSteps;
  return 0;
}
UINTN EFIAPI DoNothing() { return 0; }

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};
using OpenFile = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

PoolPtr<uint8_t> ReadUpdateFile(EFI_HANDLE drive) {
  auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(drive);
  EFI_FILE_PROTOCOL* opened = nullptr;
  if (!volume || EFI_ERROR(volume->OpenVolume(volume, &opened))) return nullptr;
  const OpenFile root(opened);
  if (EFI_ERROR(root->Open(root.get(), &opened, kUpdateFileName, EFI_FILE_MODE_READ, 0))) return nullptr;
  const OpenFile file(opened);
  UINT64 size = 0;
  if (EFI_ERROR(file->SetPosition(file.get(), UINT64_MAX)) || EFI_ERROR(file->GetPosition(file.get(), &size)) ||
      EFI_ERROR(file->SetPosition(file.get(), 0))) {
    return nullptr;
  }
  auto content = AllocatePool(size);
  UINTN read = size;
  if (!content || EFI_ERROR(file->Read(file.get(), &read, content.get())) || read != size) return nullptr;
  Trace("flash probe: read %d bytes\n", read);
  return content;
}

uint64_t TicksPerMillisecond() {
  const uint64_t start = hardware::ReadTimeStampCounter();
  gBS->Stall(kCalibrationMicroseconds);
  return (hardware::ReadTimeStampCounter() - start) * kMicrosecondsPerMillisecond / kCalibrationMicroseconds;
}

void EFIAPI FlashUpdateFile(EFI_EVENT, void*) {
  static bool done = false;  // The board may wait for a key again, from the setup.
  if (done) return;
  done = true;
  PoolPtr<uint8_t> file;
  for (EFI_HANDLE drive : HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if ((file = ReadUpdateFile(drive))) break;
  }
  auto* flash = LocateProtocol<FLASH_PROTOCOL>();
  if (!file || !flash) {
    Trace("flash probe: %a\n", file ? "no flash protocol" : "no update file");
    return;
  }
  *flash->info->mode = kFlashMode;
  const UINTN checked = flash->Check(file.get(), DoNothing, kFlashBlockArgument, flash);
  Trace("flash probe: Check = %d, model \"%a\", version %a%a, date %a\n", checked, flash->info->model,
        flash->info->version_major, flash->info->version_minor, flash->info->date);

  // Flash runs even after a refusal, to show that it checks on its own.
  const uint64_t ticks_per_millisecond = TicksPerMillisecond();
  const UINT32 start = *flash->info->progress;
  *flash->info->mode = kFlashMode;
  const uint64_t began = hardware::ReadTimeStampCounter();
  const UINTN flashed = flash->Flash(file.get(), CountStep, kFlashBlockArgument);
  const uint64_t took = (hardware::ReadTimeStampCounter() - began) / ticks_per_millisecond;
  Trace("flash probe: Flash = %d in %d ms, %d steps of %d, counter %d, error \"%a\"\n", flashed, took, gSteps, start,
        *flash->info->progress, flashed ? flash->info->error : "");
}

}  // namespace

EFI_STATUS FlashProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gTimeoutBegins.CreateProtocolNotify(kTimeoutBeginsGuid, FlashUpdateFile);
}
