#include "boot/options/legacy_devices.h"

#include "engine/host.h"
#include "platform/device_path.h"
#include "platform/services.h"

EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios() { return LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>(); }

std::optional<BbsInfo> GetBbsInfo() {
  auto* bios = LocateLegacyBios();
  UINT16 channel_count = 0;
  UINT16 device_count = 0;
  HDD_INFO* channels = nullptr;
  BBS_TABLE* devices = nullptr;
  if (!bios || EFI_ERROR(bios->GetBbsInfo(bios, &channel_count, &channels, &device_count, &devices))) {
    return std::nullopt;
  }
  return BbsInfo{{channels, channels ? channel_count : 0u}, {devices, devices ? device_count : 0u}};
}

std::optional<std::vector<EFI_HANDLE>> GetBbsDeviceHandles() {
  const auto bbs = GetBbsInfo();
  if (!bbs) return std::nullopt;
  std::vector<EFI_HANDLE> handles;
  for (const BBS_TABLE& device : bbs->devices) handles.push_back(EFI_HANDLE{device.DeviceHandle});
  return handles;
}

std::optional<UINT16> LegacyDeviceTypeOf(Bytes path) {
  constexpr UINT8 kTypeMask = 0x7F;  // The top bit once marked a node as unpacked.
  const auto nodes = PathNodes(path);
  if (nodes.empty() || (nodes[0].type & kTypeMask) != BBS_DEVICE_PATH || nodes[0].subtype != BBS_BBS_DP) {
    return std::nullopt;
  }
  return ReadAt<UINT16>(nodes[0].bytes, offsetof(BBS_BBS_DEVICE_PATH, DeviceType));
}
