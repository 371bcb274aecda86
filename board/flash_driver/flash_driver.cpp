/*
 * Installs a protocol with two calls that both run the same signature check on the caller's file.
 * Check shows an accepted file's texts in the shared state, and Flash checks again before it
 * programs the image. Callers read the outcome through pointers into that state, where progress
 * counts down the steps still to be written.
 */
#include "board/flash_driver/flash_driver.h"

#include "board/flash_driver/code_flash.h"
#include "board/flash_driver/signed_update.h"
#include "platform/debug.h"
#include "platform/firmware_identity.h"
#include "platform/protocols/flash.h"
#include "platform/services.h"
#include "signing/update_public_key.h"

namespace board {
namespace {

// Both calls return one of these two values; only Flash gives the reason for a refusal, in
// info.error.
constexpr UINTN kAccepted = 0;
constexpr UINTN kRefused = 1;

// Users read these when a write fails.
constexpr const CHAR8* kNotSignedText = "The file is not a signed firmware update for this board.";
// The texts are literals, so info.error may keep pointing at them.
const CHAR8* FailureText(FlashFailure failure) {
  switch (failure) {
    case FlashFailure::None: return "";
    case FlashFailure::WriteProtected: return "The flash chip is write-protected.";
    case FlashFailure::EraseFailed: return "The flash chip could not be erased.";
    case FlashFailure::ProgramFailed: return "The flash chip could not be programmed.";
    case FlashFailure::TimedOut: return "The flash chip stopped responding.";
    case FlashFailure::Mismatch: return "The firmware read back from the flash chip differs from the file.";
    case FlashFailure::UnknownChip: return "The flash chip is not of the kind that this board has.";
  }
  return "The flash chip could not be written.";
}

// The info structure points at mode, progress and, after an accepted Check, checked, so this must
// stay at one address while the protocol is installed.
struct DriverState {
  FLASH_IMAGE_INFO info;
  UINT32 mode;
  UINT32 progress;
  UpdateTexts checked;  // The texts of the last file that passed Check.
  FLASH_PROTOCOL protocol;
};
DriverState gState;

void DescribeRunningFirmware() {
  gState.info.model = gFirmwareIdentity.model;
  gState.info.version_major = gFirmwareIdentity.version_major;
  gState.info.version_minor = gFirmwareIdentity.version_minor;
  gState.info.date = gFirmwareIdentity.date;
}

// The result's image is a view into `file`, which must therefore stay in memory until the write is
// over.
std::optional<CheckedUpdate> CheckFile(const void* file) {
  // Only a file that starts with the capsule header says its length; the caller has made sure that it is as long as
  // that.
  if (!file || ReadAt<EFI_GUID>(BytesAt(file, sizeof(EFI_GUID))) != FLASH_CAPSULE_HEADER::kGuid) return std::nullopt;
  return CheckSignedUpdate(BytesAt(file, DeclaredFileLength(file)), gFirmwareIdentity.model, kCodeFlashSize,
                           BytesOf(kUpdatePublicKey));
}

UINTN EFIAPI Check(const void* file, FLASH_PROGRESS, UINTN, FLASH_PROTOCOL*) {
  gState.progress = kFlashStepCount;
  const std::optional<CheckedUpdate> checked = CheckFile(file);
  if (!checked) {
    // There is no checked file to describe.
    DescribeRunningFirmware();
    Trace("flash driver: refuses the file\n");
    return kRefused;
  }
  // Copied because info keeps only pointers and `checked` ends with this call.
  gState.checked = checked->texts;
  gState.info.model = gState.checked.model;
  gState.info.version_major = gState.checked.version_major;
  gState.info.version_minor = gState.checked.version_minor;
  gState.info.date = gState.checked.date;
  return kAccepted;
}

UINTN EFIAPI Flash(const void* file, FLASH_PROGRESS progress, UINTN) {
  gState.progress = kFlashStepCount;
  // Never trust that Check came first, nor that it saw this file.
  const std::optional<CheckedUpdate> checked = CheckFile(file);
  if (!checked) {
    gState.info.error = kNotSignedText;
    Trace("flash driver: refuses to write a file that does not pass its check\n");
    return kRefused;
  }
  const FlashFailure failure = ProgramCodeFlash(checked->image, [progress] {
    // The 0x37C000 bytes make 27 steps of 128 KiB and one of 112 KiB, so progress runs from 28 to
    // 0; a failed step is not counted and leaves it above 0.
    --gState.progress;
    if (progress) progress();
  });
  if (failure != FlashFailure::None) {
    const CHAR8* error = FailureText(failure);
    gState.info.error = error;
    Trace("flash driver: the write failed: %a\n", error);
    return kRefused;
  }
  gState.info.error = "";
  return kAccepted;
}

}  // namespace

EFI_STATUS FlashDriverEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  // Clearing must come first, since it would wipe the pointers set below.
  gState = {};
  gState.info.mode = &gState.mode;
  gState.info.progress = &gState.progress;
  gState.info.error = "";
  gState.progress = kFlashStepCount;
  DescribeRunningFirmware();
  gState.protocol = {.reserved = 0, .info = &gState.info, .Flash = Flash, .Check = Check};
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, &gState.protocol);
}

}  // namespace board
