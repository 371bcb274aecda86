#include "engine/device_names.h"

#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/component_name.h"

namespace {

constexpr size_t kMaxPathText = 511;
constexpr UINT8 kPcCardSubtype = 0x02;
constexpr UINT8 kSeparatorType = 0xFF;

std::u16string HardDriveText(const HARDDRIVE_DEVICE_PATH& drive) {
  const UINT32 partition = drive.PartitionNumber;
  ByteReader signature(drive.Signature);
  switch (drive.SignatureType) {
    case SIGNATURE_TYPE_MBR: return Format(u"HD(Part%d,Sig%08X)", partition, signature.U32());
    case SIGNATURE_TYPE_GUID: return Format(u"HD(Part%d,Sig%g)", partition, signature.Guid());
    default: return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", partition, drive.MBRType, drive.SignatureType);
  }
}

std::u16string NodeText(const PathNode& node) {
  if (node.type == ACPI_DEVICE_PATH || node.type == END_DEVICE_PATH_TYPE) return {};
  if (node.type == kSeparatorType) return u"|";

  if (const auto pci = node.As<PCI_DEVICE_PATH>()) return Format(u"PCI(%X|%X)\\", pci->Device, pci->Function);
  if (const auto ata = node.As<ATAPI_DEVICE_PATH>()) {
    return Format(u"ATA(%s,%s)\\", ata->PrimarySecondary ? u"Sec" : u"Pri", ata->SlaveMaster ? u"Sl" : u"Ma");
  }
  if (const auto scsi = node.As<SCSI_DEVICE_PATH>()) return Format(u"SCSI(%x,%x)\\", +scsi->Pun, +scsi->Lun);
  if (const auto usb = node.As<USB_DEVICE_PATH>()) {
    return Format(u"USB(%x,%x)\\", usb->ParentPortNumber, usb->InterfaceNumber);
  }
  if (const auto drive = node.As<HARDDRIVE_DEVICE_PATH>()) return HardDriveText(*drive);
  if (const auto disc = node.As<CDROM_DEVICE_PATH>()) return Format(u"CDROM(Entry%x)\\", +disc->BootEntry);

  ByteReader data(node.Data());
  if (node.Is(HARDWARE_DEVICE_PATH, kPcCardSubtype)) return Format(u"Pccard(Socket %x)\\", data.U8());
  if (node.Is(HARDWARE_DEVICE_PATH, HW_VENDOR_DP)) return Format(u"VenHw(%g)\\", data.Guid());
  if (node.Is(MESSAGING_DEVICE_PATH, MSG_VENDOR_DP)) return Format(u"VenMsg(%g)\\", data.Guid());
  if (node.Is(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP)) return Format(u"VenMedia(%g)\\", data.Guid());
  if (node.Is(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP)) return Format(u"%g\\", data.Guid());
  return Format(u"DevicePath(Type %x, SubType %x)", node.type, node.subtype);
}

std::optional<std::u16string> AskControllerName(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  using Names = EFI_COMPONENT_NAME2_PROTOCOL;
  constexpr std::pair<EFI_GUID, const CHAR8*> kAttempts[] = {
      {Names::kGuid, "en-US"}, {Names::kGuid, "en"}, {kComponentName1ProtocolGuid, "eng"}};
  for (const auto& [protocol, language] : kAttempts) {
    auto* names = HandleProtocol<Names>(driver, protocol);
    const CHAR16* name = nullptr;
    if (names && !EFI_ERROR(names->GetControllerName(names, controller, child, language, &name)) && name) return name;
  }
  return std::nullopt;
}

}  // namespace

std::u16string DevicePathToString(Bytes path) {
  std::u16string text;
  for (const PathNode& node : PathNodes(path)) text += NodeText(node);
  return text.substr(0, kMaxPathText);
}

std::optional<std::u16string> GetDiskControllerName(EFI_HANDLE controller, EFI_HANDLE child, bool* child_matched) {
  if (child_matched) *child_matched = false;
  for (const auto& user : ProtocolUsers(controller, EFI_DISK_IO_PROTOCOL::kGuid)) {
    if (user.Attributes != (child ? EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER : EFI_OPEN_PROTOCOL_BY_DRIVER)) continue;
    if (child && user.ControllerHandle != child) continue;
    if (child && child_matched) *child_matched = true;
    if (auto name = AskControllerName(user.AgentHandle, controller, child)) return name;
  }
  return std::nullopt;
}
