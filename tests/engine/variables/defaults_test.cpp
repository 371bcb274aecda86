#include "engine/variables/defaults.h"

#include "board/settings/factory_settings.h"
#include "engine/forms/ifr_access.h"
#include "platform/variables/default_stores.h"
#include "tests/engine/variables/cache_fixture.h"
#include "tests/engine/variables/nvar_records.h"

namespace {

class Defaults : public CacheFixture {
 protected:
  static PAGE_INFO& AddPage(EFI_HII_HANDLE handle) {
    return gSetupData.pages.emplace_back(PAGE_INFO{.hii_handle = handle, .id = PageId(gSetupData.pages.size())});
  }

  // A two-byte number, or a text of four characters.
  static void AddQuestion(PAGE_INFO& page, VariableIndex variable, UINT16 offset, const Buffer& standard,
                          CONTROL_TYPE type = CONTROL_TYPE_NUMERIC) {
    const EFI_IFR_QUESTION_HEADER question = {.VarStoreInfo = {.VarOffset = offset}};
    ByteWriter ifr;
    ifr.U32(0);
    if (type == CONTROL_TYPE_STRING) {
      ifr.Write(EFI_IFR_STRING{{IfrOp::String, sizeof(EFI_IFR_STRING)}, question, 0, 4});
    } else {
      ifr.Write(EFI_IFR_NUMERIC{{IfrOp::Numeric, sizeof(EFI_IFR_NUMERIC)}, question, EFI_IFR_NUMERIC_SIZE_2});
    }
    page.controls.push_back(
        std::make_shared<CONTROL_INFO>(CONTROL_INFO{.type = type,
                                                    .variable = variable,
                                                    .ifr = std::make_shared<Buffer>(ifr.Finish()),
                                                    .opcode_offset = 4,
                                                    .manufacturing_default = Buffer(standard.size(), 0xEE),
                                                    .standard_default = standard}));
  }

  static void SetStandardStore(const Buffer& store) {
    ASSERT_EQ(WriteVariable(kStandardDefaultsName, kDefaultStoresGuid, kVolatileBootTime, store), EFI_SUCCESS);
  }

  static Buffer Optimal(VariableIndex index) { return ToBuffer(gOptimalDefaults.Value(index)); }
  static Buffer Manufacturing(VariableIndex index) { return ToBuffer(gManufacturingDefaults.Value(index)); }

  const EFI_HII_HANDLE handle = this;
};

TEST_F(Defaults, TheBuildsStoresBringBackTheFactorySettingsButNotOverThePasswords) {
  const Buffer factory = ToBuffer(BytesOf(board::kStandardSettings.setup));
  EXPECT_EQ(GetCachedVariable(var::kSetup), factory);
  Store(var::kSetup, Buffer(sizeof(SETUP_VARIABLE), 1));
  Store(var::kEngineSettings, Settings(0x11, LogoMode::ScaledLogo));

  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  EXPECT_EQ(Optimal(var::kSetup), factory);
  EXPECT_EQ(Optimal(var::kEngineSettings), Settings(0x11, LogoMode::ScaledLogo));
  EXPECT_EQ(Manufacturing(var::kEngineSettings), Settings(0x11, LogoMode::Text));
  EXPECT_EQ(gStoredLanguageValue, Stored(var::kLanguage));
}

TEST_F(Defaults, QuestionsGoOverTheStoredValueAndTheNewestRecordOfTheStoreOverBoth) {
  const VariableIndex index = AddVariable(u"Values");
  Store(index, Buffer(12, 9));
  PAGE_INFO& page = AddPage(handle);
  AddQuestion(page, index, 0, {1, 2});
  AddQuestion(page, index, 2, {});
  AddQuestion(page, index, 4, {3});
  AddQuestion(page, index, 6, {4, 5, 6, 7});
  AddQuestion(page, index, 8, {8, 8}, CONTROL_TYPE_STRING);
  AddQuestion(page, index, kNoVarOffset, {8, 8});
  AddQuestion(page, var::kLanguage, 0, {1, 0});
  AddQuestion(AddPage(kRemovedPageHandle), index, 10, {8, 8});
  SetStandardStore(Join(
      {Linked(NamedRecord(u"Values", kTestGuid, Buffer{40})), Linked(DataRecord(Buffer{41})), DataRecord(Buffer{42})}));

  BuildDefaultCaches();
  EXPECT_EQ(Optimal(index), (Buffer{42, 2, 9, 9, 3, 9, 4, 5, 9, 9, 9, 9}));
  EXPECT_EQ(Manufacturing(index), (Buffer{0xEE, 0xEE, 9, 9, 0xEE, 9, 0xEE, 0xEE, 9, 9, 9, 9}));
  EXPECT_EQ(Optimal(var::kLanguage), Stored(var::kLanguage));
}

TEST_F(Defaults, OrdersComeOnlyFromTheirOwnVariables) {
  Store(var::kBootOrder, {1, 0, 2, 0});
  Store(var::kDriverOrder, {3, 0});
  WriteVariable(kDefaultBootOrderName, kDefaultBootOrderGuid, kStoredRuntime, Buffer{2, 0, 1, 0});
  BuildDefaultCaches();
  EXPECT_EQ(Optimal(var::kBootOrder), (Buffer{2, 0, 1, 0}));
  EXPECT_EQ(Manufacturing(var::kBootOrder), Buffer());
  EXPECT_EQ(Optimal(var::kDriverOrder), Buffer());
}

TEST_F(Defaults, AReloadFillsMissingVariablesAndRepairsShortSettings) {
  Store(var::kSetup, {});
  Store(var::kEngineSettings, Buffer(kPasswordFieldsSize, 0x11));
  ASSERT_EQ(ReloadSetupData(), EFI_SUCCESS);
  EXPECT_EQ(GetCachedVariable(var::kSetup), ToBuffer(BytesOf(board::kStandardSettings.setup)));
  EXPECT_EQ(Stored(var::kSetup), Buffer());
  EXPECT_EQ(Stored(var::kEngineSettings), Settings(0x11, LogoMode::Text));
  EXPECT_EQ(Optimal(var::kEngineSettings), Stored(var::kEngineSettings));
}

TEST_F(Defaults, ANewFormSetKeepsItsStoredValuesAndGetsDefaultsOnlyWhereItHasNone) {
  BuildDefaultCaches();
  const VariableIndex unstored = AddVariable(u"Unstored"), stored = AddVariable(u"Stored");
  Store(stored, {9, 9});
  PAGE_INFO& page = AddPage(handle);
  page.flags = PAGE_FLAG_FOREIGN;
  for (const VariableIndex index : {unstored, stored, var::kTimeout}) AddQuestion(page, index, 0, {1, 2});
  const Buffer timeout = GetCachedVariable(var::kTimeout);
  gForeignFormsetParentPage = 7;

  GrowVariableCaches(handle, unstored);
  EXPECT_EQ(GetCachedVariable(unstored), (Buffer{1, 2}));
  EXPECT_EQ(GetCachedVariable(stored), (Buffer{9, 9}));
  EXPECT_EQ(GetCachedVariable(var::kTimeout), timeout);
  EXPECT_EQ(Optimal(stored), (Buffer{1, 2}));
  EXPECT_EQ(page.parent_id, 7);
}

}  // namespace
