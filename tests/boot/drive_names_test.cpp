#include "boot/options/drive_names.h"

#include <gtest/gtest.h>

#include <list>

#include "boot/options/option_list.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/pci.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/devices/paths.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

// A disk with what its SATA controller and their driver add to it.
struct SataDrive {
  SataDrive(UINT8 device, UINT8 function, UINT16 controller_id, UINT8 channel)
      : disk({.port = channel, .sata_device = device, .sata_function = function}),
        path(sim::PciPath(device, function)),
        identity(UINT32{controller_id} << 16 | 0x1022),
        channel(channel) {
    pci.Pci.Read = sim::Method<&SataDrive::ReadConfig>::Call;
    info.WhichIde = sim::Method<&SataDrive::WhichIde>::Call;
    names.GetControllerName = sim::Method<&SataDrive::Name>::Call;
    EFI_HANDLE controller = nullptr, driver = nullptr, drive = disk.DriveHandle();
    InstallProtocol(controller, path.Get());
    InstallProtocol(controller, pci.Interface());
    InstallProtocol(driver, names.Interface());
    InstallProtocol(drive, info.Interface());
    InstallProtocol(drive, &disk_io);
    void* opened = nullptr;
    gBS->OpenProtocol(drive, &EFI_DISK_IO_PROTOCOL::kGuid, &opened, driver, drive, EFI_OPEN_PROTOCOL_BY_DRIVER);
  }

  EFI_STATUS ReadConfig(EFI_PCI_IO_PROTOCOL_WIDTH, UINT32, UINTN, void* buffer) {
    *static_cast<UINT32*>(buffer) = identity;
    return EFI_SUCCESS;
  }
  EFI_STATUS WhichIde(UINT32* which_channel, UINT32* device) {
    *which_channel = channel;
    *device = 0;
    return EFI_SUCCESS;
  }
  EFI_STATUS Name(EFI_HANDLE, EFI_HANDLE, const CHAR8*, const CHAR16** name) {
    *name = u"MODEL   ";
    return EFI_SUCCESS;
  }

  sim::Disk disk;
  DevicePath path;
  UINT32 identity;
  UINT8 channel;
  sim::Bound<EFI_PCI_IO_PROTOCOL, SataDrive> pci{this};
  sim::Bound<EFI_DISK_INFO_PROTOCOL, SataDrive> info{this};
  sim::Bound<EFI_COMPONENT_NAME2_PROTOCOL, SataDrive> names{this};
  EFI_DISK_IO_PROTOCOL disk_io{};
};

TEST(DriveNames, TellTheConnectorAndTheModel) {
  SimBoard machine;
  machine.PowerOn();
  std::list<SataDrive> drives;
  std::vector<std::u16string> expected;
  const auto add_option = [&](const DevicePath& path, const CHAR16* name) {
    gBootOptionList.options.push_back({{LOAD_OPTION_ACTIVE, u"OS", ToBuffer(path.AsBytes())}});
    expected.push_back(name);
  };
  const auto add_drive = [&](UINT8 device, UINT8 function, UINT16 controller, UINT8 channel, const CHAR16* name) {
    add_option(drives.emplace_back(device, function, controller, channel).disk.ShortPathTo(u"\\os.efi"), name);
  };
  add_drive(0, 1, 0x43B6, 4, u"OS (SATA6G_3: MODEL)");
  add_drive(0, 1, 0x43B6, 2, u"OS (M.2: MODEL)");
  add_drive(0, 1, 0x43B6, 8, u"OS (MODEL)");
  add_drive(0, 2, 0x7901, 3, u"OS (M.2: MODEL)");
  add_drive(0x11, 0, 0x1234, 0, u"OS (SATA6G_1: MODEL)");
  add_drive(31, 2, 0x2922, 1, u"OS (MODEL)");
  add_option(drives.back().disk.PathTo(u"\\os.efi"), u"OS");
  add_drive(31, 2, 0x2922, 5, u"OS (Drive not present)");
  drives.back().disk.Unplug();

  RenameDriveBootOptions();
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(gBootOptionList.options[i].description, expected[i]);
}

}  // namespace
