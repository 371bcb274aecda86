#include "engine/values/save.h"

#include "engine/values/config_routing.h"
#include "engine/values/config_strings.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "tests/engine/values/adapter.h"

using namespace adapter_forms;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST(ConfigStrings, AResponseGivesExactlyTheWidthAskedFor) {
  const std::u16string header = u"GUID=00&NAME=0041&PATH=7fff0400";
  const std::pair<const CHAR16*, std::optional<Buffer>> blocks[] = {
      {u"&OFFSET=0&WIDTH=3&VALUE=0a0B0c&GUID=00", Buffer{0xC, 0xB, 0xA}},
      {u"&OFFSET=0&WIDTH=3&VALUE=1", Buffer{1, 0, 0}},
      {u"&OFFSET=0&WIDTH=3&VALUE=04030201", Buffer{1, 2, 3}},
      {u"&OFFSET=0&VALUE=010203", std::nullopt},
  };
  for (const auto& [body, value] : blocks) EXPECT_EQ(ParseBlockResponse(header + body, 3), value);
  EXPECT_EQ(ParseNamedResponse(header + u"&VID=1&ID=0A01", u"ID", 2), (Buffer{0x01, 0x0A}));
  EXPECT_EQ(ParseNamedResponse(header, u"ID", 2), std::nullopt);
}

using Saving = AdapterTest;

TEST_F(Saving, EachKindOfStoreIsReadAndWritten) {
  adapter.config[config_store::offset::kMode] = 2;
  adapter.on_callback = [](const Adapter::Call&) { return EFI_SUCCESS; };
  EnterSetup();
  EXPECT_THAT(Shown(question::kId), ElementsAre(0x01, 0x0A));
  EXPECT_EQ(Shown(question::kLabel), TextField(u"Hi", 8));

  Change(question::kPort, {0x34, 0x12});
  Change(question::kName, TextField(u"abcdefg", 8));
  Change(question::kDeep, {0xEE});
  Change(question::kLow, {3});
  Change(question::kId, {0xCD, 0xAB});
  Change(question::kLabel, TextField(u"Yo!", 8));
  const Buffer edited = GetCachedVariable(Question(question::kDeep).variable);
  EXPECT_THAT(machine.hii.Routing().routed, IsEmpty());

  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_THAT(machine.hii.Routing().routed,
              Contains(adapter.Header(port_store::kGuid, port_store::kName) + u"&OFFSET=0&WIDTH=2&VALUE=1234"));
  EXPECT_EQ(adapter.config, edited);
  EXPECT_EQ(adapter.named[u"ID"], u"ABCD");
  EXPECT_EQ(adapter.named[u"Label"], u"0059006F0021");
  EXPECT_EQ(ReadVariable(limits_store::kName, limits_store::kGuid), (Buffer{3, 9}));

  DiscardChanges();
  EXPECT_EQ(GetCachedVariable(Question(question::kDeep).variable), edited);
}

TEST_F(Saving, TheNetworkCardsOwnStoreIsNeverWritten) {
  EnterSetup();
  const VARIABLE_INFO undi = {
      .guid = Guid("A31ABB16-C627-475B-988E-7EE0776740F3"), .name = u"UndiNVData", .hii_handle = adapter.hii_handle};
  EXPECT_EQ(RouteVariableConfig(undi, Buffer{1}), EFI_SUCCESS);
  EXPECT_THAT(machine.hii.Routing().routed, IsEmpty());
}

TEST_F(Saving, AFormMayForbidIt) {
  EnterSetup();
  Change(question::kFlag, {1});
  machine.firmware.VariableWrites().clear();
  EXPECT_EQ(SaveAllValues(), EFI_ABORTED);
  EXPECT_THAT(messages, ElementsAre(u"Submit error: The flag needs a mode"));
  EXPECT_THAT(machine.hii.Routing().routed, IsEmpty());
  EXPECT_TRUE(machine.firmware.VariableWrites().empty());
}

TEST_F(Saving, AFailedWriteIsReportedOnlyWhenItLosesAChange) {
  EnterSetup();
  adapter.route_result = EFI_DEVICE_ERROR;
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);

  Change(question::kPort, {1, 2});
  Change(question::kHigh, {4});
  gValuesChanged = false;
  EXPECT_EQ(SaveAllValues(), EFI_DEVICE_ERROR);
  EXPECT_EQ(ReadVariable(limits_store::kName, limits_store::kGuid), (Buffer{0, 4}));
  EXPECT_TRUE(gValuesChanged);

  adapter.route_result = EFI_SUCCESS;
  EXPECT_EQ(SaveAllValues(), EFI_SUCCESS);
  EXPECT_THAT(adapter.port, ElementsAre(1, 2));
}

TEST_F(Saving, ADiscardGoesBackToTheLastSaveLanguageIncluded) {
  EnterSetup();
  const auto language = [] { return ReadVariable(u"PlatformLang", kGlobalVariableGuid); };
  const auto at_entry = language();
  SetVariableValue(var::kLanguage, 0, Buffer{1});
  Change(question::kPort, {1, 2});
  gResetRequired = true;
  DiscardChanges();
  EXPECT_EQ(language(), at_entry);
  EXPECT_THAT(Shown(question::kPort), ElementsAre(0, 0));
  EXPECT_FALSE(gResetRequired);

  SetVariableValue(var::kLanguage, 0, Buffer{1});
  SaveAllValues();
  gResetRequired = gValuesSaved = true;
  DiscardChanges();
  EXPECT_NE(language(), at_entry);
  EXPECT_TRUE(gResetRequired);
}

TEST_F(Saving, DefaultsSpareThePasswordsTheLanguageAndWhatADriverHandles) {
  EnterSetup();
  const Buffer password = TextField(u"set since", 20);
  SetVariableValue(var::kEngineSettings, 0, password);
  SetVariableValue(var::kLanguage, 0, Buffer{1});
  gVariableCache.Assign(Question(question::kHigh).variable, {});
  adapter.on_callback = [](const Adapter::Call& call) {
    if (call.action != EFI_BROWSER_ACTION_DEFAULT_STANDARD || call.question != question::kLevel) return EFI_UNSUPPORTED;
    call.value->u8 = 6;
    return EFI_SUCCESS;
  };

  LoadDefaultValues(gOptimalDefaults);
  EXPECT_THAT(Shown(question::kMode), ElementsAre(1));
  EXPECT_THAT(Shown(question::kOrder), ElementsAre(3, 0, 2, 0, 1, 0));
  EXPECT_THAT(Shown(question::kLevel), ElementsAre(6));
  EXPECT_THAT(Shown(question::kHigh), ElementsAre(9));
  EXPECT_EQ(Shown(question::kPassword), password);
  EXPECT_EQ(GetVariableValueAs<UINT8>(var::kLanguage), 1);
  EXPECT_TRUE(gResetRequired);
  EXPECT_THAT(machine.hii.Routing().routed, IsEmpty());
}

}  // namespace
