// The refresh ticks of the shown page: a control with a refresh interval is read from storage again as often as its
// type says.
#include "platform/variables.h"
#include "tests/gui/special/special_fixture.h"
#include "toolkit/containers/page_container.h"

namespace q = special_forms::question;

namespace {

// A copy of the question as a build-time record would have it, with its refresh interval.
ControlPtr Refreshing(const ControlPtr& question, UINT8 interval) {
  auto control = std::make_shared<CONTROL_INFO>(*question);
  control->flags = (control->flags & ~CONTROL_FLAG_REFRESH_INTERVAL) | UINT32{interval} << 8;
  return control;
}

}  // namespace

TEST_F(SpecialTest, ARefreshingControlIsReadAgainAsOftenAsItsIntervalSays) {
  struct Case {
    EFI_QUESTION_ID question;
    UINT8 interval;
    UINT8 period;
    std::vector<int> read_at;  // Of ticks 1 to 6.
    bool animating = false;
  };
  const Case cases[] = {
      {q::kWhen, 10, 0, {1, 3, 5}},            // A date: every interval / 5 ticks.
      {q::kLevel, 10, 0, {1, 2, 3, 4, 5, 6}},  // Others: every interval / 10 ticks.
      {q::kWhen, 4, 0, {1}},                   // Then a countdown of 0: no more.
      {q::kLevel, 10, 3, {1, 4}},              // Its own period comes first.
  };
  for (const Case& each : cases) {
    const ControlPtr control = Refreshing(Question(each.question), each.interval);
    MENU_NODE row;
    MENU_ITEM row_item{.category = ItemCategory::Engine, .subtype = engine_item::kControlRow, .control = control};
    row.item = &row_item;
    MENU_NODE& value = NewNode(row, engine_item::kValue, control);
    value.item->refresh_countdown = 1;
    value.item->refresh_period = each.period;

    gPageAnimationIdle = !each.animating;
    std::vector<int> read_at;
    for (int tick = 1; tick <= 6; ++tick) {
      bool changed = false;
      ProcessRefreshTick(row, changed);
      if (changed) read_at.push_back(tick);
    }
    EXPECT_EQ(read_at, each.read_at) << "question " << each.question << ", interval " << int{each.interval};
  }
  gPageAnimationIdle = true;
}

TEST_F(SpecialTest, ATickTakesWhatStorageHoldsNowIntoTheRow) {
  const ControlPtr control = Refreshing(Question(q::kLevel), 10);
  const VARIABLE_INFO& store = *GetVariableInfo(control->variable);
  MENU_NODE row;
  MENU_ITEM row_item{.category = ItemCategory::Engine, .subtype = engine_item::kControlRow, .control = control};
  row.item = &row_item;
  MENU_NODE& value = NewNode(row, engine_item::kValue, control);
  value.item->refresh_countdown = 2;

  // The setup read a level of 7; then another driver stores 42 behind its back.
  const auto store_level = [&](UINT16 level) {
    Buffer stored(store.size);
    CopyBytes(MutableBytes(stored).subspan(std::min<size_t>(GetIfrVarOffset(*control), stored.size())), BytesOf(level));
    const std::u16string name(store.Name());
    ASSERT_EQ(WriteVariable(name.c_str(), store.guid, kStoredBootTime, stored), EFI_SUCCESS);
  };
  store_level(7);
  ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
  value.item->value = GetItemValue(*value.item);
  const UINT16 level = 42;
  store_level(level);

  bool changed = false;
  ProcessRefreshTick(row, changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(GetVariableValueAs<UINT16>(control->variable, GetIfrVarOffset(*control)), 7);

  ProcessRefreshTick(row, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(GetVariableValueAs<UINT16>(control->variable, GetIfrVarOffset(*control)), level);
  EXPECT_EQ(std::get_if<uint64_t>(&value.item->value) ? *std::get_if<uint64_t>(&value.item->value) : 0, level);
  EXPECT_GE(value.dirty, dirty::kText);
  EXPECT_EQ(value.item->refresh_countdown, 1);
}
