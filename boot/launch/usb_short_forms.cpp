#include "boot/launch/usb_short_forms.h"

#include "platform/device_path.h"
#include "platform/owners.h"
#include "platform/text.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/usb.h"

namespace {

// All ones in a class node stand for any value.
template <typename T>
bool Admits(T wanted, T actual) {
  return wanted == actual || wanted == static_cast<T>(~0);
}

// Nothing for a device that has no texts at all.
std::optional<std::u16string> SerialNumberOf(EFI_USB_IO_PROTOCOL& usb, UINT8 string_index) {
  UINT16* languages = nullptr;
  UINT16 size = 0;
  if (EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &size)) || size < sizeof(UINT16)) return std::nullopt;
  CHAR16* text = nullptr;
  if (EFI_ERROR(usb.UsbGetStringDescriptor(&usb, languages[0], string_index, &text))) return u"";
  return std::u16string(BoundedText(PoolPtr<CHAR16>(text).get()));
}

bool IsUsbDevice(EFI_HANDLE handle, const PathNode& node) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
  EFI_USB_DEVICE_DESCRIPTOR device;
  if (!usb || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) return false;
  if (const auto wanted = node.As<USB_CLASS_DEVICE_PATH>()) {
    return Admits(wanted->VendorId, device.IdVendor) && Admits(wanted->ProductId, device.IdProduct) &&
           Admits(wanted->DeviceClass, device.DeviceClass) && Admits(wanted->DeviceSubClass, device.DeviceSubClass) &&
           Admits(wanted->DeviceProtocol, device.DeviceProtocol);
  }
  const auto wanted = node.As<USB_WWID_DEVICE_PATH>();
  if (!wanted || wanted->VendorId != device.IdVendor || wanted->ProductId != device.IdProduct) return false;
  const auto serial = SerialNumberOf(*usb, device.StrSerialNumber);
  return !serial || *serial == Utf16FromBytes(node.bytes.subspan(sizeof(USB_WWID_DEVICE_PATH)));
}

// Whoever makes a partition or a file system of a disk has the disk open on its behalf.
std::vector<EFI_HANDLE> UsersOfDisk(EFI_HANDLE disk) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(gBS->OpenProtocolInformation(disk, &EFI_DISK_IO_PROTOCOL::kGuid, &entries, &count))) return {};
  const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(entries);
  std::vector<EFI_HANDLE> users;
  for (const auto& entry : std::span(entries, count)) {
    if (entry.ControllerHandle) users.push_back(entry.ControllerHandle);
  }
  return users;
}

}  // namespace

std::vector<EFI_HANDLE> FindUsbFileSystems(Bytes path) {
  const auto nodes = PathNodes(path);
  if (nodes.empty() || !(nodes[0].As<USB_CLASS_DEVICE_PATH>() || nodes[0].As<USB_WWID_DEVICE_PATH>())) return {};
  std::vector<EFI_HANDLE> file_systems;
  for (const EFI_HANDLE device : HandlesWith(EFI_USB_IO_PROTOCOL::kGuid)) {
    if (!IsUsbDevice(device, nodes[0])) continue;
    for (const EFI_HANDLE user : UsersOfDisk(device)) {
      if (HasProtocol(user, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) file_systems.push_back(user);
    }
  }
  return file_systems;
}
