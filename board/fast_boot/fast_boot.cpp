/*
 * Installs a protocol whose one call reads the current boot option from the variables, loads its
 * image and starts it, returning an error when one of these steps fails.
 */
#include "board/fast_boot/fast_boot.h"

#include "platform/debug.h"
#include "platform/load_option.h"
#include "platform/partition_path.h"
#include "platform/protocols/fast_boot.h"
#include "platform/services.h"
#include "platform/uefi/loaded_image.h"
#include "platform/variables.h"

namespace board {
namespace {

EFI_HANDLE gOwnImage = nullptr;

std::optional<LoadOption> CurrentOption() {
  const auto number = ReadVariableAs<UINT16>(u"BootCurrent", kGlobalVariableGuid);
  if (!number) return std::nullopt;
  // A BootCurrent of 3 leads to the variable Boot0003.
  const auto stored = ReadVariable(OptionVariableName(u"Boot", *number).c_str(), kGlobalVariableGuid);
  return stored ? ParseLoadOption(*stored) : std::nullopt;
}

EFI_STATUS EFIAPI Launch() {
  auto option = CurrentOption();
  if (!option) return EFI_NOT_FOUND;
  Trace("fast boot: %s\n", option->description);

  // The stored path may start at the partition, without the controller in front of it.
  const DevicePath path = ExpandHardDriveShortForm(option->file_path);
  EFI_HANDLE image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(/*boot_policy=*/true, gOwnImage, path.Get(), nullptr, 0, &image);
  // LoadImage can report a security violation and still create the image, which would stay in
  // memory if not unloaded.
  if (status == EFI_SECURITY_VIOLATION && image) gBS->UnloadImage(image);
  if (EFI_ERROR(status)) return status;
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    // The image gets a pointer, not a copy; `option` lives until StartImage returns.
    loaded->LoadOptions = option->optional_data.data();
    loaded->LoadOptionsSize = option->optional_data.size();
  }
  return gBS->StartImage(image, nullptr, nullptr);
}

FAST_BOOT_PROTOCOL gFastBoot = {Launch};

}  // namespace

EFI_STATUS FastBootEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  gOwnImage = image;
  return InstallProtocol(image, &gFastBoot);
}

}  // namespace board
