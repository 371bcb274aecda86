/*
 * Checks the text of each SATA connector against simulated drives, first the formatting of one ATA
 * identify block and then the whole way from processor and controller to connector. Drives live in
 * the global list, and the disk-info callbacks find theirs by the address of the protocol that
 * they are called through. A second global holds the PCI subclass bytes that the fake root bridge
 * answers with. A test sets the processor, the subclasses and the drives before it calls Texts(),
 * which builds the texts and reads them back through the board profile.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "gui/system/board_profile.h"
#include "gui/system/sata_ports.h"
#include "platform/device_path.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/pci.h"
#include "tests/sim/devices/paths.h"
#include "tests/support/sim_board.h"

namespace {

constexpr UINT32 kSignatureLeaf = 0x80000001;
// The package type sits in the top four bits of the leaf's second register, so type 2 reads as
// 0x20000000.
constexpr UINT32 kDesktopPackage = 2u << 28;

struct IdentifyFields {
  std::string model;
  UINT64 sectors = 0;
  bool long_addresses = true;
  UINT32 logical_sector_words = 0;  // 0: 512-byte sectors.
  bool atapi = false;
};

// Lays out the 256 words of an ATA identify block. A word of the model holds its first character
// in the high byte: "MODEL-A" starts with 0x4D4F, and spaces fill the name up to 40 characters.
Buffer Identify(const IdentifyFields& fields) {
  std::vector<UINT16> words(256);
  std::string model = fields.model;
  model.resize(40, ' ');
  for (size_t i = 0; i < 20; ++i)
    words[27 + i] = static_cast<UINT8>(model[2 * i]) << 8 | static_cast<UINT8>(model[2 * i + 1]);
  // Bit 15 set with bit 14 clear marks an ATAPI device.
  if (fields.atapi) words[0] = 0x8580;
  // The 28-bit count stops at 268,435,455 sectors. The 500.1GB drive has 976,773,168, so its true
  // size is only in words 100 to 103, which bit 10 of word 83 announces.
  const UINT64 short_count = std::min<UINT64>(fields.sectors, 0x0FFFFFFF);
  words[60] = static_cast<UINT16>(short_count);
  words[61] = static_cast<UINT16>(short_count >> 16);
  if (fields.long_addresses) {
    words[83] = 1 << 10;
    for (size_t i = 0; i < 4; ++i) words[100 + i] = static_cast<UINT16>(fields.sectors >> 16 * i);
  }
  if (fields.logical_sector_words) {
    // Bit 14 marks the word as valid, and bit 12 says that words 117 and 118 give the logical
    // sector's length in 16-bit words, not bytes.
    words[106] = 0x4000 | 0x1000;
    words[117] = static_cast<UINT16>(fields.logical_sector_words);
    words[118] = static_cast<UINT16>(fields.logical_sector_words >> 16);
  }
  return ToBuffer(ElementBytes(words));
}

TEST(AtaDrive, NameAndCapacityInDecimalGigabytes) {
  // Capacities are cut, not rounded: 1,000,000 sectors of 2048 words are 4.096 GB and show as
  // 4.0GB. The 64 MiB drive shows in megabytes, while 512 MB already shows as 0.5GB.
  const std::pair<IdentifyFields, std::u16string> cases[] = {
      {{.model = "MODEL-A", .sectors = 500'107'862'016 / 512}, u"MODEL-A (500.1GB)"},
      {{.model = "OLD DISK", .sectors = 1'000'000, .long_addresses = false}, u"OLD DISK (0.5GB)"},
      {{.model = "SMALL", .sectors = 64 * 1024 * 1024 / 512}, u"SMALL (67MB)"},
      {{.model = "BIG SECTORS", .sectors = 1'000'000, .logical_sector_words = 2048}, u"BIG SECTORS (4.0GB)"},
      {{.model = "DVD WRITER", .atapi = true}, u"DVD WRITER ATAPI"},
  };
  for (const auto& [fields, shown] : cases) EXPECT_EQ(DescribeAtaDrive(Identify(fields)), shown);
  // The first 100 bytes still hold the whole model name but end before the sector counts at word
  // 60.
  EXPECT_EQ(DescribeAtaDrive(ToBuffer(Bytes(Identify({.model = "CUT"})).first(100))), std::nullopt);
}

// A drive that the firmware's disk driver has found.
struct FakeDrive {
  EFI_DISK_INFO_PROTOCOL protocol;
  DevicePath path;
  UINT32 channel;
  UINT32 device;
  Buffer identify;
  EFI_HANDLE handle = nullptr;
};

// Held by pointer because the installed protocols and paths point into the drives, which must not
// move when the list grows.
std::vector<std::unique_ptr<FakeDrive>> gDrives;
std::map<UINT64, UINT8> gSubclasses;  // By the root bridge's address of the register.

// The protocol must belong to a drive in the list, as the search result is used without a check
// for the end.
FakeDrive& DriveOf(EFI_DISK_INFO_PROTOCOL* self) {
  return **std::ranges::find_if(gDrives, [self](const auto& drive) { return &drive->protocol == self; });
}

EFI_STATUS EFIAPI IdentifyDrive(EFI_DISK_INFO_PROTOCOL* self, void* data, UINT32* size) {
  const Buffer& identify = DriveOf(self).identify;
  if (*size < identify.size()) return EFI_BUFFER_TOO_SMALL;
  *size = CopyBytes(MutableBytes(static_cast<uint8_t*>(data), *size), identify);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL* self, UINT32* channel, UINT32* device) {
  *channel = DriveOf(self).channel;
  *device = DriveOf(self).device;
  return EFI_SUCCESS;
}

// Writes one byte whatever width and count are asked for. A register that no test has set reads
// 0xFF, as on a PCI function that is absent.
EFI_STATUS EFIAPI ReadConfiguration(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH,
                                    UINT64 address, UINTN count, void* buffer) {
  const auto found = gSubclasses.find(address);
  *static_cast<UINT8*>(buffer) = found == gSubclasses.end() ? 0xFF : found->second;
  return EFI_SUCCESS;
}

class SataPorts : public testing::Test {
 protected:
  SataPorts() {
    // The other functions of the root bridge stay null, so code under test that needs another one
    // must get a fake here first.
    root_bridge_.Pci.Read = ReadConfiguration;
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, &root_bridge_);
  }

  void SetProcessor(UINT32 signature, UINT32 package = kDesktopPackage) {
    machine_.firmware.Machine().cpuid[kSignatureLeaf] = {signature, package, 0, 0};
  }

  void AddDrive(DevicePath path, UINT32 channel, const std::string& model, UINT32 device = 0) {
    auto& drive = *gDrives.emplace_back(std::make_unique<FakeDrive>(
        FakeDrive{{}, std::move(path), channel, device, Identify({.model = model, .sectors = 500'107'862'016 / 512})}));
    drive.protocol.Identify = IdentifyDrive;
    drive.protocol.WhichIde = WhichIde;
    // The first call gets a null handle and the second the one it filled in, so the path and the
    // disk info end up on the same handle.
    InstallProtocol(drive.handle, drive.path.Get());
    InstallProtocol(drive.handle, &drive.protocol);
  }

  std::vector<std::u16string> Texts() {
    BuildSataPortTexts();
    std::vector<std::u16string> texts;
    for (UINT32 port = 0; port < gBoardProfile.sata_port_count; ++port) {
      CHAR16* text = nullptr;
      gBoardProfile.get_sata_port_text(port, &text);
      texts.emplace_back(BoundedText(text));
    }
    return texts;
  }

  SimBoard machine_;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL root_bridge_{};
};

// The expected text includes the escape sequences before the name and the device, so a change in
// that markup fails these tests too.
std::u16string Port(std::u16string_view name, std::u16string_view device) {
  return u"\x1b[;37;m" + std::u16string(name) + u": \x1b[;45;m" + std::u16string(device);
}

TEST_F(SataPorts, DrivesOnTheProcessorAndTheChipsetFindTheirConnectors) {
  SetProcessor(0x00800F82);
  gSubclasses[RootBridgePciAddress(2, 0, 1, 0x0A)] = 0x06;  // The chipset's controller works in AHCI mode.
  const auto processor_sata = [] { return sim::PciPath(8, 1).AppendNode(PCI_DEVICE_PATH{{}, 2, 0}); };
  // PCI_DEVICE_PATH takes the function before the device: the last node is function 1 of device 0,
  // the controller whose subclass is set above for bus 2.
  const auto chipset_sata = [] {
    return sim::PciPath(1, 3).AppendNode(PCI_DEVICE_PATH{{}, 0, 0}).AppendNode(PCI_DEVICE_PATH{{}, 1, 0});
  };
  // Channel numbers count per controller. The last two drives must show nowhere: one has a USB
  // node after the chipset controller's path, and the other sits at an address that is not among
  // this processor's controllers.
  AddDrive(processor_sata(), 2, "ON CHANNEL 2");
  AddDrive(processor_sata(), 3, "ON THE M.2");
  AddDrive(chipset_sata(), 1, "BEHIND THE CHIPSET");
  AddDrive(chipset_sata().AppendNode(USB_DEVICE_PATH{{}, 1, 0}), 0, "IN A USB BOX");
  AddDrive(sim::PciPath(31, 2), 0, "ELSEWHERE");

  EXPECT_EQ(Texts(), (std::vector<std::u16string>{
                         Port(u"SATA6G_1", u"N/A"),
                         Port(u"SATA6G_2", u"BEHIND THE CHIPSET (500.1GB)"),
                         Port(u"SATA6G_3", u"ON CHANNEL 2 (500.1GB)"),
                         Port(u"SATA6G_4", u"N/A"),
                         Port(u"M.2", u"ON THE M.2 (500.1GB)"),
                     }));
  // One past the last connector: the call fails and leaves the pointer null.
  CHAR16* text = nullptr;
  EXPECT_EQ(GetSataPortText(kSataPortCount, &text), EFI_NOT_FOUND);
  EXPECT_EQ(text, nullptr);
}

TEST_F(SataPorts, InIdeModeTheDeviceCountsAndTheMiddlePortsSwap) {
  SetProcessor(0x00660F00);
  gSubclasses[RootBridgePciAddress(0, 17, 0, 0x0A)] = 0x01;
  // Subclass 0x01 is IDE, where a channel carries two devices. Device 1 of channel 0 is expected
  // on the third connector, not the second.
  AddDrive(sim::PciPath(17, 0), 0, "SECOND ON FIRST", 1);
  EXPECT_EQ(Texts()[2], Port(u"SATA6G_3", u"SECOND ON FIRST (500.1GB)"));
}

// A desktop processor that reports no package is none of the board's.
TEST_F(SataPorts, AnUnknownProcessorListsNoDrive) {
  // The signature is that of the first test, so only the missing package makes this processor
  // unknown.
  SetProcessor(0x00800F82, 0);
  AddDrive(sim::PciPath(8, 1), 0, "UNSEEN");
  EXPECT_EQ(Texts(),
            (std::vector<std::u16string>{Port(u"SATA6G_1", u"N/A"), Port(u"SATA6G_2", u"N/A"),
                                         Port(u"SATA6G_3", u"N/A"), Port(u"SATA6G_4", u"N/A"), Port(u"M.2", u"N/A")}));
}

// The virtual board: QEMU's processor, which reports no package, and the AHCI controller of its chipset at 00:1F.2.
// Its fifth port is none of the board's connectors, and not the M.2 one either.
TEST_F(SataPorts, TheVirtualBoardListsTheDrivesOfItsChipsetsController) {
  SetProcessor(0x00060FB1, 0);
  gSubclasses[RootBridgePciAddress(0, 31, 2, 0x0A)] = 0x06;
  AddDrive(sim::PciPath(31, 2), 0, "QEMU HARDDISK");
  AddDrive(sim::PciPath(31, 2), 3, "FOURTH");
  // Channel 4 equals the M.2 connector's index in the list, so a plain channel-to-index mapping
  // would show this drive there.
  AddDrive(sim::PciPath(31, 2), 4, "FIFTH");
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{
                         Port(u"SATA6G_1", u"QEMU HARDDISK (500.1GB)"),
                         Port(u"SATA6G_2", u"N/A"),
                         Port(u"SATA6G_3", u"N/A"),
                         Port(u"SATA6G_4", u"FOURTH (500.1GB)"),
                         Port(u"M.2", u"N/A"),
                     }));
}

}  // namespace
