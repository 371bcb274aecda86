#include "engine/text/language.h"
#include "engine/variables/user_defaults.h"
#include "tests/engine/variables/cache_fixture.h"

namespace {

using Cache = CacheFixture;

Buffer Code(std::string_view code) { return ByteWriter().Asciiz(code).Finish(); }

TEST_F(Cache, LoadsOnDemandPadsReadsGrowsOnWritesAndLeavesStorageAlone) {
  const VariableIndex index = AddVariable(u"Late");
  EXPECT_EQ(GetVariableValueAs<UINT8>(index), std::nullopt);
  EXPECT_EQ(GetVariableValueAs<UINT8>(index + 1), std::nullopt);
  EXPECT_EQ(GetVariableInfo(index)->attributes, kStoredRuntime);

  Store(index, {1, 2});
  Buffer read(3, 0xFF);
  EXPECT_EQ(GetVariableValue(index, 1, read), EFI_SUCCESS);
  EXPECT_EQ(read, (Buffer{2, 0, 0}));
  EXPECT_EQ(GetVariableValueAs<UINT16>(index, 0xFFFFFFFF), 0);

  EXPECT_EQ(SetVariableValue(index, 4, Buffer{5}), EFI_SUCCESS);
  EXPECT_EQ(GetCachedVariable(index), (Buffer{1, 2, 0, 0, 5}));
  EXPECT_EQ(Stored(index), (Buffer{1, 2}));

  BuildVariableCache();
  EXPECT_EQ(GetCachedVariable(index), (Buffer{1, 2}));
}

TEST_F(Cache, OnlySettingsChangedByTheUserCountAsChanges) {
  SetVariableValue(var::kBootItemCount, 0, Buffer{1, 0});
  StoreVariableValue(var::kSetup, 0, Buffer{1});
  EXPECT_FALSE(gValuesChanged);
  SetVariableValue(var::kSetup, 0, Buffer{1});
  EXPECT_TRUE(gValuesChanged);
}

TEST_F(Cache, WritesReachStorageAndTheCacheUnlessRefused) {
  const VariableIndex read_only = AddVariable(u"Fixed", 1, VARIABLE_FLAG_READ_ONLY);
  Store(read_only, {1});
  EXPECT_EQ(WriteVariableByIndex(read_only, Buffer{2}), EFI_SUCCESS);
  EXPECT_EQ(GetCachedVariable(read_only), Buffer{1});

  gVariableCache.Free();
  EXPECT_EQ(WriteVariableByIndex(var::kTimeout, Buffer{7, 0}), EFI_SUCCESS);
  EXPECT_EQ(GetCachedVariable(var::kTimeout), (Buffer{7, 0}));

  EXPECT_EQ(WriteVariableByIndex(var::kTimeout, {}), EFI_INVALID_PARAMETER);
  GetVariableInfo(var::kTimeout)->attributes = kVolatileBootTime;
  EXPECT_TRUE(EFI_ERROR(WriteVariableByIndex(var::kTimeout, Buffer{8, 0})));
  EXPECT_EQ(Stored(var::kTimeout), (Buffer{7, 0}));
}

TEST_F(Cache, TheLanguageIsAPositionAndIsWrittenAtOnce) {
  InitializeLanguageList();
  const UINT16 beyond = gLanguageList.size();
  EXPECT_EQ(SetVariableValue(var::kLanguage, 0, BytesOf(beyond)), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetCachedVariable(var::kLanguage), Code("en-US"));
  EXPECT_FALSE(gValuesChanged);

  EXPECT_EQ(SetVariableValue(var::kLanguage, 0, Buffer{2}), EFI_SUCCESS);
  EXPECT_EQ(Stored(var::kLanguage), Code("zh-cht"));
  EXPECT_EQ(GetVariableValueAs<UINT8>(var::kLanguage), 2);

  EXPECT_EQ(StoreVariableValue(var::kLanguage, 0, Buffer{3, 0}), EFI_SUCCESS);
  EXPECT_EQ(GetCachedVariable(var::kLanguage), Code("chs"));
  EXPECT_EQ(GetVariableValueAs<UINT64>(var::kLanguage), 3);
  EXPECT_EQ(Stored(var::kLanguage), Code("zh-cht"));
}

using UserDefaults = CacheFixture;

TEST_F(UserDefaults, RestoreTheSettingsButNeitherPasswordsNorTheBootOrder) {
  LoadUserDefaults();
  EXPECT_FALSE(gResetRequired);

  gVariableCache.Write(var::kSetup, 7, Buffer{1});
  gVariableCache.Assign(var::kBootOrder, Buffer{1, 0});
  gVariableCache.Assign(var::kEngineSettings, Settings(0x11, LogoMode::ScaledLogo));
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);

  BuildVariableCache();
  gVariableCache.Assign(var::kBootOrder, Buffer{2, 0});
  gVariableCache.Assign(var::kEngineSettings, Settings(0x22, LogoMode::Text));
  LoadUserDefaults();
  EXPECT_EQ(GetVariableValueAs<UINT8>(var::kSetup, 7), 1);
  EXPECT_EQ(GetCachedVariable(var::kBootOrder), (Buffer{2, 0}));
  EXPECT_EQ(GetCachedVariable(var::kEngineSettings), Settings(0x22, LogoMode::ScaledLogo));
  EXPECT_TRUE(gResetRequired);
}

TEST_F(UserDefaults, FollowAVariableThatMovedAndSkipWhatNoLongerFits) {
  for (const CHAR16* name : {u"Moved", u"Resized", u"Cut"}) gVariableCache.Assign(AddVariable(name, 2), Buffer{1, 2});
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  Buffer packed = Stored(var::kUserDefaults);
  packed.pop_back();
  packed[3] = 0xFF;  // The top byte of the count.
  Store(var::kUserDefaults, packed);

  RestoreBuildTimeTables();
  const VariableIndex resized = AddVariable(u"Resized", 3), moved = AddVariable(u"Moved", 2),
                      cut = AddVariable(u"Cut", 2);
  BuildVariableCache();
  LoadUserDefaults();
  EXPECT_EQ(GetCachedVariable(moved), (Buffer{1, 2}));
  EXPECT_EQ(GetCachedVariable(resized), Buffer());
  EXPECT_EQ(GetCachedVariable(cut), Buffer());
}

}  // namespace
