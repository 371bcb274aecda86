// What the items of the engine's questions show, read from a real form set through the working cache.
#include "gui/menu/item_values.h"
#include "gui/menu/bound_values.h"
#include "gui/menu/engine_pages.h"
#include "tests/gui/menu_fixture.h"

namespace q = menu_forms::question;

TEST_F(MenuTest, PromptsHelpAndStatementsShowTheirTexts) {
  MENU_ITEM choice_prompt = EngineItem(engine_item::kPrompt, Question(q::kChoice));
  MENU_ITEM choice_help = EngineItem(engine_item::kHelp, Question(q::kChoice));
  MENU_ITEM subtitle = EngineItem(engine_item::kPlainPrompt, Statement(CONTROL_TYPE_SUBTITLE));
  MENU_ITEM text_prompt = EngineItem(engine_item::kPrompt, Statement(CONTROL_TYPE_TEXT));
  MENU_ITEM text_value = EngineItem(engine_item::kValue, Statement(CONTROL_TYPE_TEXT));
  EXPECT_EQ(TextIn(GetItemValue(choice_prompt)), "Choice");
  EXPECT_EQ(TextIn(GetItemValue(choice_help)), "Pick a choice");
  EXPECT_EQ(TextIn(GetItemValue(subtitle)), "Section");
  EXPECT_EQ(TextIn(GetItemValue(text_prompt)), "Board");
  EXPECT_EQ(TextIn(GetItemValue(text_value)), "Rev 2");
}

TEST_F(MenuTest, StoredValuesAreReadAtTheQuestionsWidth) {
  Store(q::kStep, BytesOf(UINT16{3000}));
  Store(q::kFlag, BytesOf(UINT8{1}));
  MENU_ITEM step = EngineItem(engine_item::kValue, Question(q::kStep));
  MENU_ITEM flag = EngineItem(engine_item::kValue, Question(q::kFlag));
  MENU_ITEM name = EngineItem(engine_item::kValue, Question(q::kName));
  EXPECT_EQ(NumberIn(GetItemValue(step)), 3000u);
  EXPECT_EQ(NumberIn(GetItemValue(flag)), 1u);

  // A name that fills its room ends there, not at the next field's bytes.
  Store(q::kName, ElementBytes(std::u16string_view(u"ABCD")));
  Store(q::kAfter, BytesOf(UINT16{0x4142}));
  EXPECT_EQ(TextIn(GetItemValue(name)), "ABCD");
  Store(q::kName, ElementBytes(std::u16string_view(u"AB\0\0", 4)));
  EXPECT_EQ(TextIn(GetItemValue(name)), "AB");
}

TEST_F(MenuTest, AOneOfShowsTheIndexOfItsStoredOption) {
  Store(q::kChoice, BytesOf(UINT8{5}));
  MENU_ITEM choice = EngineItem(engine_item::kValue, Question(q::kChoice));
  EXPECT_EQ(NumberIn(GetItemValue(choice)), 1u);
  ASSERT_TRUE(choice.options);
  EXPECT_EQ(choice.options->entries.size(), 2u);
}

TEST_F(MenuTest, AOneOfOfNoOptionTakesItsDefaultAtItsWholeWidth) {
  Store(q::kWide, BytesOf(UINT32{0x7777}));
  MENU_ITEM wide = EngineItem(engine_item::kValue, Question(q::kWide));
  EXPECT_EQ(NumberIn(GetItemValue(wide)), 1u);
  EXPECT_EQ(Stored<UINT32>(q::kWide), 0x22345678u);
}

TEST_F(MenuTest, AOneOfWithoutADefaultTakesItsSmallestOption) {
  Store(q::kChoice, BytesOf(UINT8{9}));
  MENU_ITEM choice = EngineItem(engine_item::kValue, Question(q::kChoice));
  EXPECT_EQ(NumberIn(GetItemValue(choice)), 0u);
  EXPECT_EQ(Stored<UINT8>(q::kChoice), 3);
}

TEST_F(MenuTest, ConditionsAndLocksGiveTheState) {
  const auto state = [this](EFI_QUESTION_ID id) {
    return GetItemState(EngineItem(engine_item::kControlRow, Question(id)));
  };
  Store(q::kFlag, BytesOf(UINT8{0}));
  EXPECT_EQ(state(q::kAfter), WidgetState::Normal);
  EXPECT_EQ(state(q::kHidden), WidgetState::Normal);
  EXPECT_EQ(state(q::kLocked), WidgetState::Disabled);
  Store(q::kFlag, BytesOf(UINT8{1}));
  EXPECT_EQ(state(q::kAfter), WidgetState::Disabled);
  EXPECT_EQ(state(q::kHidden), WidgetState::Hidden);

  // A text of another package follows the conditions of its control, but not its lock.
  const auto text_state = [this](EFI_QUESTION_ID id) {
    MENU_ITEM text{.category = ItemCategory::Graphical, .subtype = graphical_item::kPackageText};
    auto data = std::make_unique<PACKAGE_TEXT_DATA>();
    data->control = Question(id);
    text.data = std::move(data);
    return GetItemState(text);
  };
  EXPECT_EQ(text_state(q::kLocked), WidgetState::Normal);
  EXPECT_EQ(text_state(q::kAfter), WidgetState::Disabled);
  EXPECT_EQ(text_state(q::kHidden), WidgetState::Hidden);
}

TEST_F(MenuTest, BoundValuesCarryTheWholeStepAndEveryOption) {
  MENU_NODE step{.bound_kind = ValueStyle::Unsigned16Range};
  MENU_ITEM step_item = EngineItem(engine_item::kValue, Question(q::kStep));
  step.item = &step_item;
  const BoundValue step_range = BuildBoundValue(step);
  const auto* range = std::get_if<NumericRange>(&step_range);
  ASSERT_TRUE(range);
  EXPECT_EQ(range->minimum, 0u);
  EXPECT_EQ(range->maximum, 5000u);
  EXPECT_EQ(range->step, 1000u);
  EXPECT_EQ(range->format, DisplayFormat::Hexadecimal);

  MENU_NODE level{.bound_kind = ValueStyle::Signed8Range};
  MENU_ITEM level_item = EngineItem(engine_item::kValue, Question(q::kLevel));
  level.item = &level_item;
  const BoundValue signed_range = BuildBoundValue(level);
  ASSERT_TRUE(std::holds_alternative<NumericRange>(signed_range));
  EXPECT_EQ(static_cast<int64_t>(std::get<NumericRange>(signed_range).minimum), -100);

  MENU_NODE name{.bound_kind = ValueStyle::LengthLimits};
  MENU_ITEM name_item = EngineItem(engine_item::kValue, Question(q::kName));
  name.item = &name_item;
  const BoundValue limits = BuildBoundValue(name);
  ASSERT_TRUE(std::holds_alternative<LengthLimits>(limits));
  EXPECT_EQ(std::get<LengthLimits>(limits).minimum, 1);
  EXPECT_EQ(std::get<LengthLimits>(limits).maximum, 4);

  MENU_NODE choice{.bound_kind = ValueStyle::List};
  MENU_ITEM choice_item = EngineItem(engine_item::kValue, Question(q::kChoice));
  choice.item = &choice_item;
  const BoundValue options = BuildBoundValue(choice);
  ASSERT_TRUE(std::holds_alternative<OptionList>(options));
  EXPECT_EQ(std::get<OptionList>(options).texts, (std::vector<std::u16string>{u"Low", u"High"}));

  // A graphical list is as long as its handler makes it.
  MENU_NODE list{.bound_kind = ValueStyle::List};
  MENU_ITEM list_item{.category = ItemCategory::Graphical, .subtype = graphical_item::kTextList};
  list_item.data = std::make_unique<LIST_ITEM_DATA>();
  list_item.data->on_list = [](MENU_ITEM& item, INT32 index) {
    if (index == kFillListTexts) item.DataAs<LIST_ITEM_DATA>()->texts.assign(300, u"Row");
  };
  list.item = &list_item;
  const BoundValue rows = BuildBoundValue(list);
  ASSERT_TRUE(std::holds_alternative<OptionList>(rows));
  EXPECT_EQ(std::get<OptionList>(rows).texts.size(), 300u);
}

// The first page of a form set bears the form set's title.
TEST_F(MenuTest, PagePathsJoinTheTitlesFromTheTop) {
  EXPECT_EQ(BuildPagePathTitle(Page(menu_forms::form::kDeepest).id), u"Menu\\Deeper\\Deepest");
  EXPECT_EQ(BuildPagePathTitle(kTopPage), u"");
  EXPECT_EQ(FindPageByFormSet(menu_forms::form::kDeeper, menu_forms::kFormsetGuid)->id,
            Page(menu_forms::form::kDeeper).id);
  EXPECT_EQ(FindPageByFormSet(menu_forms::form::kDeeper, kMainSetupFormsetGuid), nullptr);
}

// Pages whose parents name each other still give a path, at most as long as the list of pages.
TEST_F(MenuTest, PagePathsEndAtAParentCycle) {
  PAGE_INFO& deeper = *GetPageInfo(Page(menu_forms::form::kDeeper).id);
  deeper.parent_id = Page(menu_forms::form::kDeepest).id;
  const std::u16string path = BuildPagePathTitle(Page(menu_forms::form::kDeepest).id);
  EXPECT_TRUE(path.ends_with(u"Deeper\\Deepest"));
  EXPECT_LE(path.size(), gSetupData.pages.size() * 8);
}

// Each date and time question shows the place that it keeps its value in.
TEST_F(MenuTest, DatesAndTimesAreReadFromTheirOwnStorage) {
  Store(q::kWhen, BytesOf(EFI_HII_DATE{2031, 7, 9}));
  Store(q::kAt, BytesOf(EFI_HII_TIME{6, 30, 15}));
  EFI_TIME alarm{.Year = 2030, .Month = 1, .Day = 2, .Hour = 3, .Minute = 4, .Second = 5};
  ASSERT_EQ(gRT->SetWakeupTime(true, &alarm), EFI_SUCCESS);
  EFI_TIME now{};
  ASSERT_EQ(gRT->GetTime(&now, nullptr), EFI_SUCCESS);

  const auto shown = [this](EFI_QUESTION_ID id) {
    MENU_ITEM item = EngineItem(engine_item::kValue, Question(id));
    const Value value = GetItemValue(item);
    return std::holds_alternative<EFI_TIME>(value) ? std::get<EFI_TIME>(value) : EFI_TIME{};
  };
  const EFI_TIME when = shown(q::kWhen);
  EXPECT_EQ(std::tuple(when.Year, when.Month, when.Day), std::tuple(2031, 7, 9));
  const EFI_TIME at = shown(q::kAt);
  EXPECT_EQ(std::tuple(at.Hour, at.Minute, at.Second), std::tuple(6, 30, 15));
  const EFI_TIME wake = shown(q::kAlarm);
  EXPECT_EQ(std::tuple(wake.Year, wake.Hour, wake.Second), std::tuple(2030, 3, 5));
  EXPECT_EQ(shown(q::kToday).Year, now.Year);
}
