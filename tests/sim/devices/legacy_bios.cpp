#include "tests/sim/devices/legacy_bios.h"

namespace sim {

LegacyBios::LegacyBios(Firmware& firmware) : firmware_(firmware) {
  protocol_.LegacyBoot = Method<&LegacyBios::LegacyBoot>::Call;
  protocol_.GetBbsInfo = Method<&LegacyBios::GetBbsInfo>::Call;
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, protocol_.Interface());
}

void LegacyBios::AddDevice(UINT16 type, std::string_view description, EFI_HANDLE handle) {
  BBS_TABLE& device = devices.emplace_back();
  device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
  device.DeviceType = type;
  device.DeviceHandle = handle;
  // No spare room, so that an index beyond the table is a memory error.
  devices.shrink_to_fit();
  if (description.empty()) return;

  devices.back().DescString = free_memory_;
  for (const uint8_t byte : ByteWriter().Asciiz(description).Finish()) {
    firmware_.Machine().memory[free_memory_.Address()] = byte;
    ++free_memory_.Offset;
  }
}

EFI_STATUS LegacyBios::LegacyBoot(const BBS_BBS_DEVICE_PATH* option, UINT32, void*) {
  Boot& boot = boots.emplace_back();
  if (option) boot.device_type = UINT16{option->DeviceType};
  for (const BBS_TABLE& device : devices) boot.priorities.push_back(UINT16{device.BootPriority});
  return boot_result;
}

EFI_STATUS LegacyBios::GetBbsInfo(UINT16* channel_count, HDD_INFO** channel_table, UINT16* device_count,
                                  BBS_TABLE** table) {
  *channel_count = channels.size();
  *channel_table = channels.data();
  *device_count = devices.size();
  *table = devices.data();
  return EFI_SUCCESS;
}

}  // namespace sim
