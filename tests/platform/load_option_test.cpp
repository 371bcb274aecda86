#include "platform/load_option.h"

#include <gtest/gtest.h>

#include "platform/device_path.h"

namespace {

TEST(LoadOption, SurvivesStorageAndIsRefusedWhenCutShort) {
  const LoadOption option{
      LOAD_OPTION_ACTIVE, u"Linux", ToBuffer(DevicePath().AppendFilePath(u"\\a.efi").AsBytes()), {7}};
  Buffer stored = SerializeLoadOption(option);
  EXPECT_EQ(ParseLoadOption(stored), option);

  for (size_t size = 0; size < stored.size() - option.optional_data.size(); ++size) {
    EXPECT_FALSE(ParseLoadOption(Buffer(stored.begin(), stored.begin() + size))) << size;
  }

  LoadOption endless = option;
  endless.file_path.resize(endless.file_path.size() - sizeof(EFI_DEVICE_PATH_PROTOCOL));
  EXPECT_FALSE(ParseLoadOption(SerializeLoadOption(endless)));
}

TEST(LoadOption, OnlyExactNamesHaveANumber) {
  EXPECT_EQ(ParseOptionNumber(u"Boot00AF", u"Boot"), 0xAF);
  for (const char16_t* name : {u"Boot00af", u"Boot", u"Boot001", u"Boot10001", u"BootNext", u"Key0001"}) {
    EXPECT_FALSE(ParseOptionNumber(name, u"Boot"));
  }
}

}  // namespace
