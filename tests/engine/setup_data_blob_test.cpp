#include "engine/setup_data_blob.h"

#include <gtest/gtest.h>

namespace {

constexpr EFI_GUID kFormset = Guid("11111111-2222-3333-4444-555555555555");

const CONTROL_INFO kQuestion = {.hii_handle = kPlaceholderHandle,
                                .type = CONTROL_TYPE_ONE_OF,
                                .flags = CONTROL_FLAG_USABLE | 0x0504,
                                .variable = 1,
                                .question_id = 2,
                                .page_id = 1,
                                .ref_question_id = 3,
                                .prompt_id = 4,
                                .help_id = 5,
                                .device_path_id = 6,
                                .key = 7,
                                .sub_key = 8,
                                .opcode_offset = 100,
                                .condition_offset = 90,
                                .manufacturing_default = {1, 2},
                                .standard_default = {3, 4},
                                .defaults = {{0x20, {1, 2}}}};
const CONTROL_INFO kCondition = {.type = CONTROL_TYPE_NO_SUBMIT, .condition_offset = 200};

SETUP_DATA Sample() {
  return {
      .top_formset_guid = kFormset,
      .variables = {{.name = u"First"}, {.guid = kFormset, .name = u"Second", .size = 9}},
      .pages = {{},
                {.hii_handle = kPlaceholderHandle,
                 .formset_index = 1,
                 .form_id = 10001,
                 .id = 1,
                 .flags = PAGE_FLAG_MODAL,
                 .controls = {std::make_shared<CONTROL_INFO>(kQuestion), std::make_shared<CONTROL_INFO>(kCondition)}}},
      .formsets = {{}, {kFormset, 1, 2, 333}},
      .special_variables = {{.guid = kFormset, .kind = SpecialKind::Drives}}};
}

TEST(SetupDataBlob, TablesLieWhereTheHeaderSaysAndReadBack) {
  const Buffer blob = SerializeSetupData(Sample());
  const auto u32 = [&blob](size_t offset) { return ReadAt<UINT32>(blob, offset).value(); };
  EXPECT_EQ(ReadAt<EFI_GUID>(blob, 0x14), kFormset);
  EXPECT_EQ(ReadAt<VARIABLE_INFO>(blob, u32(0x34) + u32(u32(0x34) + 8))->Name(), u"Second");
  EXPECT_EQ(u32(u32(0x38)), 333);
  EXPECT_EQ(u32(0x3C) - u32(0x38), 8);
  EXPECT_EQ(ReadAt<EFI_GUID>(blob, u32(0x40) + u32(u32(0x40) + 4) + 20), kFormset);
  const size_t page = u32(u32(0x2C) + 8);
  EXPECT_EQ(ReadAt<UINT16>(blob, page + 10), 10001);
  const size_t control = u32(0x30) + u32(page + 32);
  EXPECT_EQ(ReadAt<INT64>(blob, control + 48), -10);
  EXPECT_EQ(u32(control + 64), 0x04030201);

  const SETUP_DATA read = ParseSetupData(blob).value();
  EXPECT_EQ(*read.pages.at(1).controls.at(0), kQuestion);
  EXPECT_EQ(*read.pages.at(1).controls.at(1), kCondition);
  EXPECT_EQ(SerializeSetupData(read), blob);
}

TEST(SetupDataBlob, DamageIsRefusedOrHarmless) {
  const Buffer blob = SerializeSetupData(Sample());
  for (size_t i = 0; i < blob.size(); ++i) {
    EXPECT_FALSE(ParseSetupData(ToBuffer(Bytes(blob).first(i)))) << "cut at " << i;
    Buffer damaged = blob;
    damaged[i] = 0xFF;
    ParseSetupData(damaged);  // The sanitizers are the judges.
  }
}

TEST(SetupData, RecordsStayPutAsTablesGrowAndRestoringUndoesEveryPatch) {
  ASSERT_EQ(UseSetupData(SerializeSetupData(Sample())), EFI_SUCCESS);
  PAGE_INFO* page = GetPageInfo(1);
  VARIABLE_INFO* variable = GetVariableInfo(1);
  const ControlPtr control = page->controls[0];
  for (int i = 0; i < 1000; ++i) {
    gSetupData.pages.emplace_back();
    gSetupData.variables.emplace_back();
  }
  EXPECT_EQ(GetPageInfo(1), page);
  EXPECT_EQ(GetVariableInfo(1), variable);
  variable->size = 0;
  control->flags = 0;

  RestoreBuildTimeTables();
  EXPECT_EQ(GetPageInfo(2), nullptr);
  EXPECT_EQ(GetVariableInfo(2), nullptr);
  EXPECT_EQ(GetVariableInfo(1)->size, 9);
  EXPECT_EQ(*GetPageInfo(1)->controls[0], kQuestion);
  EXPECT_EQ(control->question_id, 2);
}

}  // namespace
