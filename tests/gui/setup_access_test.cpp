#include "gui/setup_access.h"

#include "engine/hooks.h"
#include "engine/text/hii_strings.h"
#include "engine/values/save.h"
#include "engine/variables/defaults.h"
#include "platform/owners.h"
#include "platform/variables.h"
#include "tests/boot/popups_fixture.h"
#include "toolkit/widgets/edit_box.h"

namespace {

using namespace sim::key;

class SetupAccess : public PopupTest {
 protected:
  // As a setup entry prepares the engine.
  void SetUp() override {
    ASSERT_EQ(ReloadSetupData(), EFI_SUCCESS);
    SetupVariablesReadyHook();
    access = LocateProtocol<SETUP_VARIABLE_ACCESS_PROTOCOL>();
    ASSERT_TRUE(access);
  }

  static const VARIABLE_INFO& SetupInfo() { return *GetVariableInfo(var::kSetup); }

  SETUP_VARIABLE_ACCESS_PROTOCOL* access = nullptr;
};

void EFIAPI Count(EFI_EVENT, void* count) { ++*static_cast<int*>(count); }

TEST_F(SetupAccess, IsInstalledOnceOnTheImageAndAnnouncedAtEveryEntry) {
  int announced = 0;
  Event listener;
  ASSERT_EQ(listener.CreateProtocolNotify(SETUP_VARIABLES_READY_GUID, Count, &announced), EFI_SUCCESS);
  SetupVariablesReadyHook();
  SetupVariablesReadyHook();
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(HandlesWith(SETUP_VARIABLE_ACCESS_PROTOCOL::kGuid), std::vector{gImageHandle});
  EXPECT_EQ(access, &gSetupVariableAccess);
}

TEST_F(SetupAccess, HandsOutTheWorkingCopyOfANamedVariableOnly) {
  void* buffer = nullptr;
  UINTN size = 0;
  ASSERT_EQ(access->GetSetupVariableBuffer(u"Setup", &SetupInfo().guid, &buffer, &size), EFI_SUCCESS);
  ASSERT_EQ(SetupInfo().Name(), u"Setup");
  EXPECT_EQ(buffer, gVariableCache.Value(var::kSetup).data());
  EXPECT_EQ(size, gVariableCache.Value(var::kSetup).size());
  ASSERT_GT(size, 8u);

  // What is written through the pointer is what the setup shows and saves, though it is not marked as a change.
  const Buffer stored = *ReadVariable(SetupInfo().name, SetupInfo().guid);
  static_cast<UINT8*>(buffer)[8] ^= 0x5A;
  EXPECT_EQ(GetVariableValueAs<UINT8>(var::kSetup, 8), stored[8] ^ 0x5A);
  EXPECT_FALSE(gValuesChanged);
  EXPECT_EQ(*ReadVariable(SetupInfo().name, SetupInfo().guid), stored);

  const EFI_GUID other = Guid("451175CF-377B-4BBC-B0C3-F592C4920872");
  const std::pair<const CHAR16*, const EFI_GUID*> misses[] = {
      {u"Setup", &other}, {u"Setu", &SetupInfo().guid}, {u"SetupX", &SetupInfo().guid}, {u"setup", &SetupInfo().guid}};
  for (const auto& [name, guid] : misses) {
    void* untouched = &size;
    UINTN untouched_size = 3;
    EXPECT_EQ(access->GetSetupVariableBuffer(name, guid, &untouched, &untouched_size), EFI_NOT_FOUND)
        << Narrow(BoundedText(name));
    EXPECT_EQ(untouched, &size);
    EXPECT_EQ(untouched_size, 3u);
  }
  EXPECT_EQ(access->GetSetupVariableBuffer(nullptr, &SetupInfo().guid, &buffer, &size), EFI_INVALID_PARAMETER);
}

TEST_F(SetupAccess, ReadsAndWritesStorageByIndexAndHandsOutTheTables) {
  SETUP_VARIABLE_TABLES tables{};
  ASSERT_EQ(access->GetVariableTables(&tables), EFI_SUCCESS);
  const auto* entries = static_cast<const VARIABLE_CACHE_ENTRY*>(tables.cache);
  EXPECT_EQ(entries[var::kSetup].Value().data(), gVariableCache.Value(var::kSetup).data());
  const Bytes list =
      BytesAt(tables.list, sizeof(UINT32) * (1 + VariableCount()) + sizeof(VARIABLE_INFO) * VariableCount());
  EXPECT_EQ(ReadAt<UINT32>(list), VariableCount());
  const auto first = ReadAt<UINT32>(list, sizeof(UINT32)).value();
  EXPECT_EQ(ReadAt<VARIABLE_INFO>(list, first)->Name(), u"Setup");
  SETUP_VARIABLE_TABLES again{};
  access->GetVariableTables(&again);
  EXPECT_EQ(again.list, tables.list) << "a driver may keep the list";

  const Buffer timeout = {9, 0};
  EXPECT_EQ(access->WriteVariableByIndex(var::kTimeout, timeout.data(), timeout.size()), EFI_SUCCESS);
  EXPECT_EQ(GetCachedVariable(var::kTimeout), timeout);
  UINTN size = 0;
  const PoolPtr<UINT8> read(static_cast<UINT8*>(access->ReadVariableByIndex(var::kTimeout, &size)));
  ASSERT_TRUE(read);
  EXPECT_EQ(ToBuffer(BytesAt(read.get(), size)), timeout);
  EXPECT_EQ(access->ReadVariableByIndex(VariableCount(), &size), nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(SetupAccess, LoadsTheOptimalDefaultsOverTheWorkingCopy) {
  const Buffer defaults = ToBuffer(gOptimalDefaults.Value(var::kSetup));
  for (UINT8& byte : gVariableCache.Entry(var::kSetup)->Value()) byte = ~byte;
  const Buffer scribbled = GetCachedVariable(var::kSetup);
  ASSERT_EQ(scribbled.size(), defaults.size());
  access->LoadOptimalDefaults();

  // The bytes of the questions take their defaults; the rest of the variable belongs to no question.
  const Buffer loaded = GetCachedVariable(var::kSetup);
  size_t restored = 0;
  for (size_t i = 0; i < loaded.size(); ++i) {
    restored += loaded[i] == defaults[i];
    EXPECT_TRUE(loaded[i] == defaults[i] || loaded[i] == scribbled[i]) << i;
  }
  EXPECT_GT(restored, 0u);
  EXPECT_TRUE(gResetRequired);
}

TEST_F(SetupAccess, SmallMembersAnswerWithoutSideEffects) {
  const Buffer before = GetCachedVariable(var::kSetup);
  EXPECT_EQ(access->Reserved6(), EFI_SUCCESS);
  EXPECT_EQ(GetCachedVariable(var::kSetup), before);
  EXPECT_FALSE(gValuesChanged);

  EXPECT_EQ(access->GetEditStepKey(), 0u);
  gEditStepKey = 2;
  EXPECT_EQ(access->GetEditStepKey(), 2u);
  gEditStepKey = 0;
}

TEST_F(SetupAccess, ShowsAMessageBoxWithTheTextsOfTheCallersPackage) {
  const EFI_HII_HANDLE package = AddTexts({u"Fan Check", u"The CPU fan is slow."});
  const MESSAGE_DESCRIPTOR descriptor = {.title = 2, .package = reinterpret_cast<UINT64>(package), .text = 3};
  UINT8 answer = 0x55;
  Show([&] {
    answer = access->ShowPackageMessageBox(&descriptor, kMessageBoxOk);
    return EFI_SUCCESS;
  });
  EXPECT_TRUE(console.Find(u"Fan Check")) << console.Dump();
  EXPECT_TRUE(console.Find(u"The CPU fan is slow.")) << console.Dump();
  Press({kEnter});
  ASSERT_TRUE(Ended());
  EXPECT_EQ(answer, 0);

  EXPECT_EQ(access->ShowPackageMessageBox(nullptr, kMessageBoxOk), 255);
  post.ShowPostMessageBox = [](const CHAR16*, const CHAR16*, UINT8, UINT8*) EFIAPI { return EFI_NOT_READY; };
  EXPECT_EQ(access->ShowPackageMessageBox(&descriptor, kMessageBoxOk), 255);
}

}  // namespace
