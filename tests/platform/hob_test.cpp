#include "platform/hob.h"

#include <gtest/gtest.h>

#include "platform/services.h"

namespace {

constexpr EFI_GUID kWanted = Guid("11111111-0000-0000-0000-000000000000");
constexpr EFI_GUID kOther = Guid("22222222-0000-0000-0000-000000000000");

void PublishHobs(Buffer list) {
  static Buffer hobs;
  static EFI_CONFIGURATION_TABLE entry;
  static EFI_SYSTEM_TABLE system_table;
  hobs = std::move(list);
  entry = {kHobListGuid, hobs.data()};
  system_table.ConfigurationTable = &entry;
  system_table.NumberOfTableEntries = hobs.empty() ? 0 : 1;
  InitializeServices(&system_table);
}

TEST(Hob, FindsTheBootModeAndNamedData) {
  ByteWriter list;
  list.Write(EFI_HOB_HANDOFF_INFO_TABLE{.Header = {EFI_HOB_TYPE_HANDOFF, 56}, .BootMode = BOOT_ON_FLASH_UPDATE});
  list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_GUID_EXTENSION, 8});  // Too short for a name.
  list.Write(EFI_HOB_GUID_TYPE{{EFI_HOB_TYPE_GUID_EXTENSION, 24}, kOther});
  list.Write(EFI_HOB_GUID_TYPE{{EFI_HOB_TYPE_GUID_EXTENSION, 32}, kWanted}).U64(42);
  list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, 8});
  PublishHobs(list.Finish());

  EXPECT_EQ(GetBootMode(), BOOT_ON_FLASH_UPDATE);
  EXPECT_EQ(ToBuffer(FindGuidHob(kWanted).value()), ByteWriter().U64(42).Finish());
  EXPECT_FALSE(FindGuidHob(kHobListGuid));
}

TEST(Hob, AMissingOrEndlessListMeansAnOrdinaryBoot) {
  for (const Buffer& list : {Buffer(), ByteWriter().Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_HANDOFF, 0}).Finish()}) {
    PublishHobs(list);
    EXPECT_EQ(GetBootMode(), BOOT_WITH_FULL_CONFIGURATION);
  }
}

}  // namespace
