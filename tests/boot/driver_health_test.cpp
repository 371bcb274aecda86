#include "boot/driver_health.h"

#include <gmock/gmock.h>

#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "platform/owners.h"
#include "platform/print.h"
#include "platform/variables.h"
#include "platform/variables/item_counts.h"
#include "resources/string_ids.h"
#include "tests/sim/devices/disk.h"
#include "tests/support/sim_board.h"
#include "tests/support/stored_options.h"

namespace {

using testing::ElementsAre;

std::vector<std::u16string> gBoxes;
UINT8 gAnswer = 0;

EFI_STATUS EFIAPI RecordBox(const CHAR16*, const CHAR16* message, UINT8, UINT8* answer) {
  gBoxes.push_back(message);
  *answer = gAnswer;
  return EFI_SUCCESS;
}

// A driver that manages a disk's partition, whose files can be read only while it is healthy.
class DriverHealth : public testing::Test {
 protected:
  void SetUp() override {
    health.GetHealthStatus = sim::Method<&DriverHealth::GetStatus>::Call;
    health.Repair = sim::Method<&DriverHealth::Repair>::Call;
    InstallProtocol(driver, health.Interface());
    void* opened = nullptr;
    gBS->OpenProtocol(disk.PartitionHandle(), &EFI_BLOCK_IO_PROTOCOL::kGuid, &opened, driver, disk.PartitionHandle(),
                      EFI_OPEN_PROTOCOL_BY_DRIVER);
    WriteVariable(u"Timeout", kGlobalVariableGuid, kStoredRuntime, Buffer(2));
    machine.PowerOn();
    machine.Post().ShowPostMessageBox = RecordBox;
  }

  EFI_STATUS GetStatus(EFI_HANDLE controller, EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS* answer,
                       EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form) {
    if (child || (controller && controller != disk.PartitionHandle())) return EFI_UNSUPPORTED;
    const EFI_DRIVER_HEALTH_HII_MESSAGE list[] = {
        {gEngineHiiHandle, kInvalidStringId}, {gEngineHiiHandle, str::kDriverHealth}, {}};
    *answer = status;
    *messages = CopyToPool<EFI_DRIVER_HEALTH_HII_MESSAGE>(BytesOf(list)).release();
    *form = gEngineHiiHandle;
    return EFI_SUCCESS;
  }

  EFI_STATUS Repair(EFI_HANDLE, EFI_HANDLE, void*) {
    status = EfiDriverHealthStatusHealthy;
    disk.Files().transfer_error = EFI_SUCCESS;
    return EFI_SUCCESS;
  }

  void Choose(EFI_DRIVER_HEALTH_STATUS with_status) {
    status = with_status;
    gBoxes.clear();
    BuildHealthControllerList(0);
    ProcessControllerHealth(item, 0);
  }

  SimBoard machine;
  sim::Disk disk;
  sim::Bound<EFI_DRIVER_HEALTH_PROTOCOL, DriverHealth> health{this};
  EFI_HANDLE driver = nullptr;
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusRepairRequired;
  CONTROL_INFO item{.page_id = 7};
};

TEST_F(DriverHealth, ABootDeviceThatNeedsRepairIsRepairedAndBoots) {
  disk.Files().AddFile(u"\\os.efi", machine.firmware.MakeApplication("os"));
  disk.Files().transfer_error = EFI_DEVICE_ERROR;
  StoreBootOption(1, MakeOption(disk.ShortPathTo(u"\\os.efi")));
  StoreOrder({1});
  EXPECT_EQ(machine.firmware.Run([&] { machine.Post().RunPostFlow(); }), sim::Outcome::Booted);
}

TEST_F(DriverHealth, DriversAndControllersWithoutNamesAreListedByHandle) {
  const size_t blocks = machine.firmware.PoolBlocks();
  EXPECT_EQ(GetDriverHealthName(0), Format(u"Driver At Handle %x", reinterpret_cast<UINTN>(driver)));
  EXPECT_FALSE(GetDriverHealthName(1));
  ASSERT_EQ(BuildHealthControllerList(0), EFI_SUCCESS);
  ASSERT_EQ(ReadVariableAs<UINT64>(u"DrvHealthCtrlCnt", kHealthControllerCountGuid), 1u);
  status = EfiDriverHealthStatusFailed;
  EXPECT_EQ(GetControllerHealthName(gHealthControllerList[0]),
            Format(u"Controller %x Child 0     Failed", reinterpret_cast<UINTN>(disk.PartitionHandle())));
  EXPECT_EQ(machine.firmware.PoolBlocks(), blocks);
}

TEST_F(DriverHealth, EachStatusHasItsAction) {
  Choose(EfiDriverHealthStatusRepairRequired);
  EXPECT_EQ(status, EfiDriverHealthStatusHealthy);
  EXPECT_THAT(gBoxes, ElementsAre(u"Driver Health\n"));

  const auto id = static_cast<PageId>(gSetupData.pages.size());
  const PAGE_INFO& page =
      gSetupData.pages.emplace_back(PAGE_INFO{.hii_handle = gEngineHiiHandle, .id = id, .flags = PAGE_FLAG_EXCLUDED});
  Choose(EfiDriverHealthStatusConfigurationRequired);
  EXPECT_EQ(std::tuple(item.destination, page.parent_id, page.flags), std::tuple(id, 7, 0u));

  gAnswer = 1;
  Choose(EfiDriverHealthStatusReconnectRequired);
  Choose(EfiDriverHealthStatusRebootRequired);
  EXPECT_THAT(machine.firmware.ConnectedControllers(), ElementsAre());
  gAnswer = 0;
  Choose(EfiDriverHealthStatusReconnectRequired);
  EXPECT_THAT(machine.firmware.ConnectedControllers(), ElementsAre(disk.PartitionHandle()));
  EXPECT_EQ(machine.firmware.Run([&] { Choose(EfiDriverHealthStatusRebootRequired); }), sim::Outcome::ColdReset);
  EXPECT_THAT(gBoxes, ElementsAre(u"Proceed with Sytem Reboot"));
}

}  // namespace
