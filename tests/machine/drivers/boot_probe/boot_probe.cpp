// A boot loader that reports how it was started. Its load options say what it does then: with "fail" in them it
// returns an error, with "return" success, and otherwise it keeps the machine as an operating system would.
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/global_variables.h"
#include "platform/uefi/loaded_image.h"
#include "platform/variables.h"

namespace {

std::u16string FileName(const EFI_LOADED_IMAGE_PROTOCOL& image) {
  const auto node = FindNode(PathBytes(image.FilePath), MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
  return node ? Utf16FromBytes(node->Data()) : u"";
}

std::string Partition(const EFI_LOADED_IMAGE_PROTOCOL& image) {
  const auto node = FindNode<HARDDRIVE_DEVICE_PATH>(PathOfHandle(image.DeviceHandle));
  return node ? FormatAscii("%g", *ReadAt<EFI_GUID>(node->Signature)) : "none";
}

std::string CurrentOption() {
  const auto number = ReadVariableAs<uint16_t>(u"BootCurrent", kGlobalVariableGuid);
  return number ? FormatAscii("%04X", *number) : "none";
}

}  // namespace

EFI_STATUS BootProbeEntry(EFI_HANDLE handle, EFI_SYSTEM_TABLE*) {
  const auto& image = *HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(handle);
  const std::string_view options(static_cast<const char*>(image.LoadOptions), image.LoadOptionsSize);

  Trace("boot probe: file=%s device=%a current=%a options=", FileName(image), Partition(image), CurrentOption());
  for (const char byte : options) Trace("%02X", static_cast<uint8_t>(byte));
  Trace("\n");

  if (options.find("fail") != options.npos) return EFI_ABORTED;
  if (options.find("return") != options.npos) return EFI_SUCCESS;
  hardware::Halt();
}
