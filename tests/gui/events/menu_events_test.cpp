// The menu events on the simulated firmware, with a driver's small form set: what a key, a click or a committed value
// does to the working cache, the clock and the pages, and where the function keys go.
#include <deque>

#include "engine/forms/ifr_access.h"
#include "engine/forms/merge.h"
#include "engine/setup_data.h"
#include "engine/values/special_controls.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "gui/clock/date_time_page.h"
#include "gui/dialogs/modal_dialogs.h"
#include "gui/dialogs/option_popup.h"
#include "gui/events/menu_events.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/item_values.h"
#include "gui/menu/node_styles.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/network_fields.h"
#include "platform/services.h"
#include "tests/gui/events/events.forms.h"
#include "tests/gui/events/recorded_calls.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/core/input_router.h"
#include "toolkit/widgets/date_time_edit.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/widget.h"

using testing::ElementsAre;
using testing::IsEmpty;
namespace q = events_forms::question;

namespace {

// An engine page as the frame builds one: the page, its body list and a row for each control with its value.
struct EnginePage {
  // The page and form ids come from the PAGE_INFO, so code that starts from a node can find the
  // engine page it stands for. Root and body get the same fixed size because no layout code runs
  // here.
  explicit EnginePage(const PAGE_INFO& info) {
    page_item.page_id = info.id;
    page_item.form_id = info.form_id;
    root.interactive = true;
    for (MENU_NODE* node : {&root, &body}) {
      node->properties.emplace_back(Property::Width, 600);
      node->properties.emplace_back(Property::Height, 400);
    }
    AppendChildNode(root, body);
  }
  // The destructor's body runs before the members are destroyed, so the widgets go while the nodes
  // and items they were made from still exist.
  ~EnginePage() { DestroyNodeWidgets(root); }

  // Builds a row with its value inside it, each with an item of its own but both sharing one
  // control. The value is returned, since that is the node the tests click, focus and send events
  // to.
  MENU_NODE& AddValue(const ControlPtr& control) {
    MENU_ITEM& row_item = items.emplace_back(EngineItem(engine_item::kControlRow, control));
    MENU_NODE& row = nodes.emplace_back(MENU_NODE{.item = &row_item, .widget_kind = WidgetKind::RowContainer});
    MENU_ITEM& value_item = items.emplace_back(EngineItem(engine_item::kValue, control));
    MENU_NODE& value = nodes.emplace_back(MENU_NODE{.item = &value_item});
    // The value's widget kind is not given above; it has to come from the control.
    SetNodeStyleFromControl(value, *control);
    // Both nodes are 200 by 40, so a click at 0.75 of a value's width lands 150 pixels in, and one
    // at 0.25 lands 50 pixels in.
    for (const auto& [id, size] : {std::pair(Property::Width, 200), std::pair(Property::Height, 40)}) {
      row.properties.emplace_back(id, size);
      value.properties.emplace_back(id, size);
    }
    AppendChildNode(body, row);
    AppendChildNode(row, value);
    return value;
  }

  // Static, so that a test can make an item for a control and send it events without any page or
  // widget.
  static MENU_ITEM EngineItem(ItemSubtype subtype, ControlPtr control) {
    return {.category = ItemCategory::Engine, .subtype = subtype, .control = std::move(control)};
  }

  MENU_ITEM page_item{.category = ItemCategory::Engine, .subtype = engine_item::kPage};
  MENU_ITEM body_item{.category = ItemCategory::Engine, .subtype = engine_item::kPageBody};
  // Root and body point at the items declared above them, so a page must stay where it was built:
  // a copy would still point into the first one.
  MENU_NODE root{.item = &page_item, .widget_kind = WidgetKind::PageContainer};
  MENU_NODE body{.item = &body_item, .widget_kind = WidgetKind::VerticalList};
  // Deques, because adding at the end leaves references to earlier elements valid. The nodes hold
  // pointers to items and the tests keep references to nodes while more rows are added.
  std::deque<MENU_ITEM> items;
  std::deque<MENU_NODE> nodes;
};

}  // namespace

class MenuEventsTest : public ToolkitTest {
 protected:
  // The order matters: the package list has to be registered before the setup data is built from
  // it, or Question and Page would find none of its forms. The caches come after, when the
  // variables of those forms are known.
  void SetUp() override {
    gRecorded = {};
    forms = machine.hii.Add(events_forms::kPackageList, nullptr);
    ASSERT_EQ(InitHiiSetupData(), EFI_SUCCESS);
    ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    // The fixture's Ref owns this view, which fills the root; gPageLayer gets just a plain pointer
    // to it.
    layer = CView::Create(&Root());
    layer->SetBounds(0, 0, Root().GetWidth(), Root().GetHeight());
    gPageLayer = layer.Get();
  }

  // The pages, nodes and items of a test are locals that are gone by now, so these pointers are
  // cleared without being followed. The flags are put back too, since the next test may expect
  // them unset, as the first one does with gResetRequired.
  void TearDown() override {
    gShownPage = nullptr;
    gShownPageItem = nullptr;
    gCurrentPage = nullptr;
    gCurrentItem = nullptr;
    gAdvancedFrame = nullptr;
    gShownEnginePage = nullptr;
    gPageTimerStarted = false;
    gPageTimer = TimerHandle::None;
    gResetRequired = false;
    gModalDialogActive = 0;
    gRecorded = {};
  }

  // Question ids are looked up within this form set's handle, as gSetupData may hold pages of
  // others. The reference is to the shared control itself, so a test that needs other flags copies
  // the CONTROL_INFO first. An unknown id throws, which the test framework reports as a failure.
  const ControlPtr& Question(EFI_QUESTION_ID id) const {
    for (const PAGE_INFO& page : gSetupData.pages) {
      for (const ControlPtr& control : page.controls) {
        if (page.hii_handle == forms && control->IsQuestion(id)) return control;
      }
    }
    throw std::runtime_error("no such question");
  }

  // The page can be changed through the result although the method is const, because it lives in
  // the global setup data and not in the fixture.
  PAGE_INFO& Page(EFI_FORM_ID form) const {
    for (PAGE_INFO& page : gSetupData.pages) {
      if (page.hii_handle == forms && page.form_id == form) return page;
    }
    throw std::runtime_error("no such form");
  }

  // T has to have the size of the question's field, since its bytes are filled as they lie in the
  // cache. A read that fails is reported and gives a value of zeros.
  template <PlainData T>
  T Cached(EFI_QUESTION_ID id) {
    const CONTROL_INFO& control = *Question(id);
    T value{};
    EXPECT_EQ(GetVariableValue(control.variable, GetIfrVarOffset(control), MutableBytesOf(value)), EFI_SUCCESS);
    return value;
  }

  // What storage holds of the form set's variable.
  Buffer Stored() { return ReadVariableByIndex(Question(q::kFlag)->variable); }

  // Calls the handler directly, with the item's address as the user data, so no widget, focus or
  // page is needed. The event is returned because a handler may write its answer into it, as the
  // password test reads.
  static WIDGET_EVENT Send(MENU_ITEM& item, WidgetEventType type, Value data = {}) {
    WIDGET_EVENT event{type, std::move(data)};
    OnMenuItemEvent(reinterpret_cast<uintptr_t>(&item), event);
    return event;
  }

  // The point at that share of the node's width, half way down.
  static sim::Position PointIn(const MENU_NODE& node, double across) {
    // Starts with a point inside the view and adds the offset of the view and of each parent up to
    // the root. In a view of 200 by 40 at (10, 30) directly under a root at (0, 0), a share of
    // 0.75 gives (160, 50).
    const CView* view = node.View();
    int x = static_cast<int>(view->GetWidth() * across);
    int y = view->GetHeight() / 2;
    for (; view; view = view->GetParent()) {
      x += view->GetLeft();
      y += view->GetTop();
    }
    return {x, y};
  }

  void Press(sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
  }

  EFI_HII_HANDLE forms = nullptr;
  Ref<CView> layer;
};

TEST_F(MenuEventsTest, KeysAndClicksOnControlsChangeTheWorkingCacheAndNotStorage) {
  EnginePage page(Page(events_forms::form::kMain));
  MENU_NODE& flag = page.AddValue(Question(q::kFlag));
  MENU_NODE& level = page.AddValue(Question(q::kLevel));
  // Taken before any input, to show at the end that none of the changes went past the working
  // cache.
  const Buffer before = Stored();
  gCurrentPage = &page.root;
  // Passing the flag's item opens the page on that control, so the first Enter needs no click
  // before it.
  ShowPage(&page.root, flag.item);
  Start();

  Press(sim::key::kEnter);
  EXPECT_EQ(Cached<UINT8>(q::kFlag), 1);
  EXPECT_FALSE(gResetRequired) << "the flag needs no reset";
  // A switch that is on goes off with a click on its right half, and on again with one on its left.
  machine.pointer->Click(PointIn(flag, 0.75));
  Settle();
  EXPECT_EQ(Cached<UINT8>(q::kFlag), 0);
  machine.pointer->Click(PointIn(flag, 0.25));
  Settle();
  EXPECT_EQ(Cached<UINT8>(q::kFlag), 1);

  // The digits build up one number, and Enter commits it: 4, then 42.
  application.SetFocus(level.View());
  Press(u'4');
  Press(u'2');
  Press(sim::key::kEnter);
  EXPECT_EQ(Cached<UINT16>(q::kLevel), 42);
  EXPECT_TRUE(gResetRequired) << "the level needs a reset";
  EXPECT_EQ(Stored(), before);
}

TEST_F(MenuEventsTest, CommittedValuesOfEachKindReachTheCache) {
  MENU_ITEM choice = EnginePage::EngineItem(engine_item::kValue, Question(q::kChoice));
  // The event carries the option's index and the cache gets the option's value: index 1 becomes 2.
  Send(choice, WidgetEventType::Activated, NumberValue(1));
  EXPECT_EQ(Cached<UINT8>(q::kChoice), 2) << "the value of the second option";
  EXPECT_TRUE(gResetRequired);

  // An index past the options changes nothing, and asks for no reset.
  gResetRequired = false;
  Send(choice, WidgetEventType::Activated, NumberValue(2));
  EXPECT_EQ(Cached<UINT8>(q::kChoice), 2);
  EXPECT_FALSE(gResetRequired);

  MENU_ITEM name = EnginePage::EngineItem(engine_item::kValue, Question(q::kName));
  Send(name, WidgetEventType::Activated, std::u16string(u"Board"));
  const auto text = Cached<std::array<CHAR16, 6>>(q::kName);
  // The field has six places, so "Board" fills five and the terminator the last. The length is
  // given on both sides because a plain comparison would stop at the zero and not check it.
  EXPECT_EQ(std::u16string(text.data(), 6), std::u16string(u"Board\0", 6));
  EXPECT_FALSE(gResetRequired);
}

TEST_F(MenuEventsTest, DatesAndTimesGoToTheStorageThatTheQuestionNames) {
  EFI_TIME clock_before{};
  ASSERT_EQ(gRT->GetTime(&clock_before, nullptr), EFI_SUCCESS);
  const Buffer before = Stored();
  // One time serves all three questions below, and each takes its own part: the two dates the
  // year, month and day, the alarm the hour and minute.
  const EFI_TIME edited = {.Year = 2031, .Month = 7, .Day = 9, .Hour = 6, .Minute = 45, .Second = 30};

  MENU_ITEM birthday = EnginePage::EngineItem(engine_item::kValue, Question(q::kBirthday));
  Send(birthday, WidgetEventType::Activated, edited);
  const auto date = Cached<EFI_HII_DATE>(q::kBirthday);
  EXPECT_EQ(date.Year, 2031);
  EXPECT_EQ(date.Month, 7);
  EXPECT_EQ(date.Day, 9);
  EFI_TIME clock{};
  ASSERT_EQ(gRT->GetTime(&clock, nullptr), EFI_SUCCESS);
  EXPECT_EQ(clock.Year, clock_before.Year) << "a date of a variable leaves the clock alone";
  EXPECT_EQ(clock.Day, clock_before.Day);
  EXPECT_EQ(Stored(), before);
  // The cache holds an EFI_HII_DATE, but the item's value comes back as an EFI_TIME, the form in
  // which the edit was sent.
  const Value shown = GetItemValue(birthday);
  ASSERT_TRUE(std::holds_alternative<EFI_TIME>(shown));
  EXPECT_EQ(std::get<EFI_TIME>(shown).Year, 2031);

  MENU_ITEM today = EnginePage::EngineItem(engine_item::kValue, Question(q::kToday));
  // This question has no variable behind it that the test reads: the edit goes to the clock at
  // once, with no save in between.
  Send(today, WidgetEventType::Activated, edited);
  ASSERT_EQ(gRT->GetTime(&clock, nullptr), EFI_SUCCESS);
  EXPECT_EQ(clock.Year, 2031);
  EXPECT_EQ(clock.Month, 7);
  EXPECT_EQ(clock.Day, 9);
  EXPECT_EQ(clock.Hour, clock_before.Hour) << "a date keeps the time of day";

  MENU_ITEM alarm = EnginePage::EngineItem(engine_item::kValue, Question(q::kAlarm));
  Send(alarm, WidgetEventType::Activated, edited);
  BOOLEAN enabled = false;
  BOOLEAN pending = false;
  EFI_TIME wake{};
  ASSERT_EQ(gRT->GetWakeupTime(&enabled, &pending, &wake), EFI_SUCCESS);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(wake.Hour, 6);
  EXPECT_EQ(wake.Minute, 45);
  ASSERT_EQ(gRT->GetTime(&clock, nullptr), EFI_SUCCESS);
  // Had the alarm set the clock, it would stand 45 * 60 + 30 = 2730 seconds into the hour.
  EXPECT_NE(clock.Minute * 60 + clock.Second, 45 * 60 + 30) << "nor does the alarm set the clock";
}

TEST_F(MenuEventsTest, TheDateAndTimePageKeepsEveryFieldInItsRange) {
  int told = 0;
  // The callback captures nothing, so it reaches the count through a static pointer. The pointer
  // is assigned apart from its definition because a static is initialized once, while the count is
  // a new local on each run.
  static int* counter = nullptr;
  counter = &told;
  MENU_ITEM field{.category = ItemCategory::Graphical, .data = std::make_unique<ITEM_DATA>()};
  // Counts a call only when it comes without data: the page is told that a field changed and reads
  // the value from gEditedTime.
  field.data->on_activate = [](MENU_ITEM&, const Value* data) { *counter += data == nullptr; };

  using graphical_item::kEditedYear;
  constexpr ItemSubtype kEditedMonth = kEditedYear + 1;
  constexpr ItemSubtype kEditedDay = kEditedYear + 2;
  constexpr ItemSubtype kEditedHour = kEditedYear + 3;
  constexpr ItemSubtype kEditedMinute = kEditedYear + 4;
  constexpr ItemSubtype kEditedSecond = graphical_item::kEditedSecond;
  // Each row types one field and checks all six. Years are held to 1998 through 2097, and a day
  // past the month's end drops to its last day: 29 February 2024 becomes the 28th when the year
  // turns 2023. Months and days stop at their ends, but hour 24 and minute 60 go to 0. Month 0x102
  // is 258 and gives 12; cut to its low byte first, it would give 2.
  const struct {
    EFI_TIME start;
    ItemSubtype field;
    UINT16 typed;
    EFI_TIME expected;
  } cases[] = {
      {{.Year = 2024, .Month = 5, .Day = 1}, kEditedYear, 1997, {.Year = 1998, .Month = 5, .Day = 1}},
      {{.Year = 2024, .Month = 5, .Day = 1}, kEditedYear, 2098, {.Year = 2097, .Month = 5, .Day = 1}},
      {{.Year = 2024, .Month = 2, .Day = 29}, kEditedYear, 2023, {.Year = 2023, .Month = 2, .Day = 28}},
      {{.Year = 2024, .Month = 2, .Day = 29}, kEditedYear, 2000, {.Year = 2000, .Month = 2, .Day = 29}},
      {{.Year = 2000, .Month = 2, .Day = 1}, kEditedDay, 30, {.Year = 2000, .Month = 2, .Day = 29}},
      {{.Year = 2001, .Month = 2, .Day = 1}, kEditedDay, 0, {.Year = 2001, .Month = 2, .Day = 1}},
      {{.Year = 2001, .Month = 1, .Day = 31}, kEditedMonth, 4, {.Year = 2001, .Month = 4, .Day = 30}},
      {{.Year = 2001, .Month = 1, .Day = 1}, kEditedMonth, 13, {.Year = 2001, .Month = 12, .Day = 1}},
      {{.Year = 2001, .Month = 5, .Day = 1}, kEditedMonth, 0, {.Year = 2001, .Month = 1, .Day = 1}},
      {{.Year = 2001, .Month = 5, .Day = 1}, kEditedMonth, 0x102, {.Year = 2001, .Month = 12, .Day = 1}},
      {{.Day = 9, .Hour = 5}, kEditedHour, 24, {.Day = 9, .Hour = 0}},
      {{.Minute = 5}, kEditedMinute, 60, {.Minute = 0}},
      {{.Second = 5}, kEditedSecond, 59, {.Second = 59}},
  };
  for (const auto& row : cases) {
    // The handler works on this global, so each row sets all of it and nothing of the row before
    // remains.
    gEditedTime = row.start;
    field.subtype = row.field;
    Send(field, WidgetEventType::Activated, NumberValue(row.typed));
    SCOPED_TRACE(testing::Message() << "field " << row.field - kEditedYear << " typed " << row.typed);
    EXPECT_EQ(gEditedTime.Year, row.expected.Year);
    EXPECT_EQ(gEditedTime.Month, row.expected.Month);
    EXPECT_EQ(gEditedTime.Day, row.expected.Day);
    EXPECT_EQ(gEditedTime.Hour, row.expected.Hour);
    EXPECT_EQ(gEditedTime.Minute, row.expected.Minute);
    EXPECT_EQ(gEditedTime.Second, row.expected.Second);
  }
  // There are thirteen rows, and the ones whose typed value was corrected are counted as well.
  EXPECT_EQ(told, static_cast<int>(std::size(cases))) << "the page hears of each field";
  gEditedTime = {};
}

TEST_F(MenuEventsTest, ALinkOpensItsPageAndEscGoesBackUpOrAsksToLeave) {
  PAGE_INFO& main = Page(events_forms::form::kMain);
  const PAGE_INFO& sub = Page(events_forms::form::kSub);
  ASSERT_EQ(sub.parent_id, main.id);
  ASSERT_GT(main.id, 1);
  // Makes the main page a top-level one for this test, so that going up from it has nowhere to go.
  main.parent_id = kTopPage;

  MENU_ITEM link = EnginePage::EngineItem(engine_item::kPrompt, Question(q::kSub));
  // Opening a page is only recorded here, so the test goes on without the page being shown.
  Send(link, WidgetEventType::Activated);
  EXPECT_THAT(gRecorded.opened_pages, ElementsAre(sub.id));

  // The advanced frame shows the sub-page, and Esc reaches the frame.
  MENU_ITEM frame_item{.category = ItemCategory::Graphical, .subtype = graphical_item::kBackNavigation};
  MENU_NODE frame{.item = &frame_item};
  EnginePage main_page(main);
  EnginePage sub_page(sub);
  gAdvancedFrame = gCurrentPage = &frame;
  gShownEnginePage = &sub_page.root;
  // The event carries the frame's item, so the page to go up from can come only from
  // gShownEnginePage.
  Send(frame_item, WidgetEventType::Cancelled);
  // The record grows through the test: the first id is from the link, the second from Esc.
  EXPECT_THAT(gRecorded.opened_pages, ElementsAre(sub.id, main.id));
  EXPECT_EQ(gLastNavigation, NavigationKind::BackRow);
  EXPECT_THAT(gRecorded.confirmations, IsEmpty());

  // A top-level page has nothing above it: the user is asked whether to leave without saving.
  gShownEnginePage = &main_page.root;
  Send(frame_item, WidgetEventType::Cancelled);
  ASSERT_EQ(gRecorded.confirmations.size(), 1u);
  EXPECT_EQ(gRecorded.confirmations[0].message, &StandardMessage(MessageRow::ExitWithoutSaving));
  EXPECT_EQ(gRecorded.confirmations[0].result, 2u);
  // Asking opens nothing, so the record still holds the two pages from before.
  EXPECT_EQ(gRecorded.opened_pages.size(), 2u);

  // A driver that asks to leave its form goes the same way, and from the top the front page is offered instead.
  gRecorded.page_nodes = {{main.id, &main_page.root}, {sub.id, &sub_page.root}};
  // This way of leaving starts from gCurrentPageId. The shown engine page is still the main one,
  // and yet the parent of the sub-page is opened.
  gCurrentPageId = sub.id;
  LeavePageByActionRequest();
  EXPECT_EQ(gRecorded.opened_pages.back(), main.id);
  gCurrentPageId = main.id;
  LeavePageByActionRequest();
  ASSERT_EQ(gRecorded.confirmations.size(), 2u);
  EXPECT_EQ(gRecorded.confirmations[1].message, &StandardMessage(MessageRow::ExitWithoutSaving));
  // The message is the same as for Esc; only the result code, 16 instead of 2, tells the two
  // requests apart.
  EXPECT_EQ(gRecorded.confirmations[1].result, 16u);
  // The fixture's TearDown does not reset this id, so the test does.
  gCurrentPageId = kInitialCurrentPage;
}

TEST_F(MenuEventsTest, FunctionKeysReachTheirHandlers) {
  EnginePage page(Page(events_forms::form::kMain));
  MENU_NODE& flag = page.AddValue(Question(q::kFlag));
  // The engine page sits in a page of its own, as in the advanced frame: each handler still runs once.
  MENU_ITEM frame_item{.category = ItemCategory::Graphical, .subtype = graphical_item::kBackNavigation};
  MENU_NODE frame{.item = &frame_item, .widget_kind = WidgetKind::PageContainer, .interactive = true};
  // The frame takes over the page's size; it has no properties of its own.
  frame.properties = page.root.properties;
  AppendChildNode(frame, page.root);
  gCurrentPage = &frame;
  ShowPage(&frame, flag.item);
  Start();

  // All twelve keys are pressed and nine names are recorded: F4, F9 and F11 have no handler. A key
  // handled by both the frame and the page inside it would show up twice.
  for (int number = 1; number <= 12; ++number) Press(sim::key::F(number));
  EXPECT_THAT(gRecorded.hot_keys, ElementsAre("F1", "F2", "F3", "F5", "F6", "F7", "F8", "F10", "F12"));

  // With a modifier held no row matches; during a modal dialog only the screenshot is taken.
  gRecorded.hot_keys.clear();
  Press(sim::key::Shift(sim::key::F(1)));
  // From here on F10 is dropped and F12 still gets through.
  gModalDialogActive = 1;
  Press(sim::key::F(10));
  Press(sim::key::F(12));
  EXPECT_THAT(gRecorded.hot_keys, ElementsAre("F12"));

  gRecorded.hot_keys.clear();
  // Esc runs its handler and still returns false, so the result does not say whether a handler
  // ran. F2 with a character in the record matches no row, which is why only "Esc" is recorded.
  EXPECT_FALSE(DispatchHotKey(KEY_RECORD{.ScanCode = SCAN_ESC}));
  EXPECT_FALSE(DispatchHotKey(KEY_RECORD{.ScanCode = SCAN_F2, .UnicodeChar = u'a'}));
  EXPECT_THAT(gRecorded.hot_keys, ElementsAre("Esc"));
}

TEST_F(MenuEventsTest, APasswordBoxTakesOnlyPrintableCharacters) {
  MENU_ITEM secret = EnginePage::EngineItem(engine_item::kValue, Question(q::kSecret));
  // A key reaches the handler as an event whose type is the key action, and the character to be
  // taken comes back in the event's data. If the data is no number, the answer is all ones, which
  // none of the expected values equals.
  const auto answer = [&](KeyAction key, CHAR16 character) {
    const Value data = Send(secret, static_cast<WidgetEventType>(key), NumberValue(character)).data;
    const auto* answered = std::get_if<uint64_t>(&data);
    return answered ? *answered : ~uint64_t{0};
  };
  EXPECT_EQ(answer(KeyAction::Letter, u'a'), uint64_t{u'a'});
  // The character decides, not the key action: '~' is 0x7E, the last printable ASCII character,
  // and passes with no action at all.
  EXPECT_EQ(answer(KeyAction::None, u'~'), uint64_t{u'~'});
  EXPECT_EQ(answer(KeyAction::Backspace, CHAR_BACKSPACE), uint64_t{CHAR_BACKSPACE});
  // A refused character is answered with 0x2000 in its place. Both the control character 0x1B and
  // U+00E9, which lies beyond ASCII, get it.
  EXPECT_EQ(answer(KeyAction::None, 0x1B), 0x2000u);
  EXPECT_EQ(answer(KeyAction::Letter, u'\u00e9'), 0x2000u);
}

TEST_F(MenuEventsTest, DeletingAnOptionRebindsTheShownEnginePage) {
  // A deletion list is a one-of of the engine's own variable; this one borrows the choice's options.
  auto deletion = std::make_shared<CONTROL_INFO>(*Question(q::kChoice));
  // Changes the copy made above, so the choice in the setup data keeps its own variable and flags.
  deletion->variable = var::kDeleteBootOption;
  deletion->flags &= ~CONTROL_FLAG_RESET_REQUIRED;
  MENU_ITEM item = EnginePage::EngineItem(engine_item::kValue, deletion);

  // In the advanced frame the current page is the frame, whose item is no engine page.
  MENU_ITEM frame_item{.category = ItemCategory::Graphical,
                       .subtype = graphical_item::kBackNavigation,
                       .data = std::make_unique<ITEM_DATA>()};
  MENU_NODE frame{.item = &frame_item};
  EnginePage shown(Page(events_forms::form::kMain));
  gAdvancedFrame = gCurrentPage = &frame;
  // The rebinding has to find this page here, since gCurrentPage leads to the frame.
  gShownEnginePage = &shown.root;

  Send(item, WidgetEventType::Activated, NumberValue(0));
  EXPECT_THAT(gRecorded.deletions, IsEmpty()) << "the first option deletes nothing";
  EXPECT_THAT(gRecorded.rebinds, IsEmpty());

  Send(item, WidgetEventType::Activated, NumberValue(1));
  // The second option is picked by index 1, but the deletion gets that option's value, 2.
  EXPECT_THAT(gRecorded.deletions, ElementsAre(std::pair(var::kDeleteBootOption, UINT16{2})));
  // The page is bound again under the id from its own item, after the deletion changed what its
  // rows may show.
  EXPECT_THAT(gRecorded.rebinds, ElementsAre(std::pair(&shown.root, Page(events_forms::form::kMain).id)));
  EXPECT_EQ(gCurrentPage, &frame);
}

TEST_F(MenuEventsTest, TypedTextsAndAddressesStayWithinTheirRoom) {
  using graphical_item::kFixedAddressFirst;
  // The subtypes run on in groups of four octets: the address from 0, the mask from 4, the gateway
  // from 8 and the server from 12. The same distance is the index into gFixedIpOctets.
  constexpr ItemSubtype kMaskFirst = kFixedAddressFirst + 4;
  constexpr ItemSubtype kAddressSecond = kFixedAddressFirst + 1;
  constexpr ItemSubtype kGatewayFirst = kFixedAddressFirst + 8;
  constexpr ItemSubtype kServerFirst = kFixedAddressFirst + 12;
  // The first octet of the address and of the gateway stops at 223, the other two capped octets at
  // 255. So 300 becomes 223 or 255 depending on the field, and the server's 192 is kept as typed.
  const struct {
    ItemSubtype field;
    UINT16 typed;
    UINT16 kept;
  } octets[] = {
      {kFixedAddressFirst, 300, 223}, {kAddressSecond, 300, 255}, {kMaskFirst, 300, 255},
      {kGatewayFirst, 224, 223},      {kServerFirst, 192, 192},
  };
  MENU_ITEM octet{.category = ItemCategory::Graphical, .data = std::make_unique<ITEM_DATA>()};
  for (const auto& row : octets) {
    octet.subtype = row.field;
    Send(octet, WidgetEventType::Activated, NumberValue(row.typed));
    EXPECT_EQ(gFixedIpOctets[row.field - kFixedAddressFirst], row.kept) << row.field - kFixedAddressFirst;
  }

  MENU_ITEM account{.category = ItemCategory::Graphical,
                    .subtype = graphical_item::kPppoeAccount,
                    .data = std::make_unique<ITEM_DATA>()};
  Send(account, WidgetEventType::Activated, std::u16string(300, u'a'));
  EXPECT_EQ(gPppoeAccount.size(), kPppoeTextCapacity - 1) << "the terminator takes the last place";

  MENU_ITEM edited{.category = ItemCategory::Graphical,
                   .subtype = graphical_item::kEditBoxText,
                   .data = std::make_unique<ITEM_DATA>()};
  // Here the size counts characters alone: all four places hold text, where the account above
  // gives one up for its terminator.
  gEditBoxSize = 4;
  Send(edited, WidgetEventType::Activated, std::u16string(u"abcdefg"));
  EXPECT_EQ(gEditBoxBuffer, u"abcd");
  // TearDown does not know these globals, so the test empties them itself.
  gEditBoxSize = 0;
  gEditBoxBuffer.clear();
  gPppoeAccount.clear();
  gFixedIpOctets = {};
}

TEST_F(MenuEventsTest, ABootItemWithChangesThatNeedAResetAsksToSaveFirst) {
  // The link's condition compares the special variable, so the link boots the boot item of that number.
  constexpr EFI_GUID kSpecialStore = Guid("C0DE0061-0000-4000-8000-000000000000");
  // Replaces the whole list, so the link's condition can match this one special variable and no
  // other.
  gSetupData.special_variables = {
      {.guid = kSpecialStore, .flags = SPECIAL_FLAG_ACT_BY_KIND, .kind = SpecialKind::BootItems}};
  MENU_ITEM link = EnginePage::EngineItem(engine_item::kPrompt, Question(q::kBootThird));
  // Checked first, because without a number from the condition the link would count as an ordinary
  // one and open its page.
  ASSERT_EQ(GetSpecialConditionValue(*link.control), 3);

  gResetRequired = true;
  Send(link, WidgetEventType::Activated);
  ASSERT_EQ(gRecorded.confirmations.size(), 1u);
  EXPECT_EQ(gRecorded.confirmations[0].message, &StandardMessage(MessageRow::SaveAndReset));
  // The question carries result code 9, so the answer to it can be told from the other
  // confirmations.
  EXPECT_EQ(gRecorded.confirmations[0].result, 9u);
  EXPECT_THAT(gRecorded.opened_pages, IsEmpty()) << "a handled link opens no page";

  // Without such changes the item is booted; one that comes back shows the page again, and no notice.
  gResetRequired = false;
  Send(link, WidgetEventType::Activated);
  // The count is still the one from the first activation: the second asked nothing.
  EXPECT_EQ(gRecorded.confirmations.size(), 1u);
  EXPECT_THAT(gRecorded.opened_pages, IsEmpty());
}

TEST_F(MenuEventsTest, OpeningAPageNodeFocusesTheEntryOfItsForm) {
  const PAGE_INFO& sub = Page(events_forms::form::kSub);
  // A page of form links under the list of key 4099; the second links to the opened form.
  MENU_ITEM root_item{.category = ItemCategory::Graphical, .subtype = graphical_item::kText};
  MENU_ITEM list_item{.category = ItemCategory::Graphical, .subtype = graphical_item::kText};
  MENU_NODE root{.item = &root_item, .widget_kind = WidgetKind::PageContainer};
  // The body has no item, so a search for the list has to get past a node without one.
  MENU_NODE body{.widget_kind = WidgetKind::PageContainer};
  // The key is how the list is found below the page; its place in the tree or its item would not
  // single it out.
  MENU_NODE list{.item = &list_item, .widget_kind = WidgetKind::VerticalList, .node_key = 4099};
  // The entries point at the links, and gCurrentItem at one of them later, so adding a link must
  // not move the others.
  std::deque<MENU_ITEM> links;
  std::deque<MENU_NODE> entries;
  for (const EFI_FORM_ID form : {events_forms::form::kMain, events_forms::form::kSub}) {
    auto data = std::make_unique<FORM_LINK_DATA>();
    data->form_id = form;
    links.push_back(
        {.category = ItemCategory::Graphical, .subtype = graphical_item::kFormLink, .data = std::move(data)});
    entries.push_back({.item = &links.back(), .widget_kind = WidgetKind::Label});
    AppendChildNode(list, entries.back());
  }
  AppendChildNode(root, body);
  AppendChildNode(body, list);

  // Opening does several things at once, checked one by one below: it makes the node current,
  // remembers the form's page id, binds the node to that page, shows it and picks the entry to
  // focus.
  OpenPageNode(root, sub);
  EXPECT_EQ(gCurrentPage, &root);
  EXPECT_EQ(gCurrentPageId, sub.id);
  // Both entries are form links, so the match has to come from the form id in their data.
  EXPECT_EQ(gCurrentItem, &links[1]);
  EXPECT_EQ(gShownPage, &root);
  EXPECT_THAT(gRecorded.rebinds, ElementsAre(std::pair(&root, sub.id)));
  // These nodes have no owner that cleans up after them, so their widgets are destroyed here,
  // before the locals go.
  DestroyNodeWidgets(root);
  gCurrentPageId = kInitialCurrentPage;
}

TEST_F(MenuEventsTest, FocusPointerAndEditEventsReachTheCallbackOfTheirItem) {
  // Which callback of the item's data heard the event, and whether it was given data.
  struct Heard {
    std::string callback;
    bool with_data;
    INT32 index;
  };
  // Static, because the callbacks below capture nothing. It outlives the test body, hence the
  // clearing before use.
  static std::vector<Heard> heard;
  heard.clear();
  // Gives an item all four callbacks, each logging its own name, so a call to the wrong one is
  // seen as well as a missing one.
  const auto make_item = [](ItemSubtype subtype) {
    MENU_ITEM item{.category = ItemCategory::Graphical, .subtype = subtype, .data = std::make_unique<ITEM_DATA>()};
    item.data->on_change = [](MENU_ITEM&, const Value* data) { heard.push_back({"change", data != nullptr, 0}); };
    item.data->on_list = [](MENU_ITEM&, INT32 index) { heard.push_back({"list", false, index}); };
    item.data->on_activate = [](MENU_ITEM&, const Value* data) { heard.push_back({"activate", data != nullptr, 0}); };
    item.data->on_select = [](MENU_ITEM&, const Value* data) { heard.push_back({"select", data != nullptr, 0}); };
    return item;
  };
  // The same event means different things by subtype: kActionText hears the focus and not the
  // pointer, kActionText2 the pointer and not the focus. A row focus without data counts as index
  // 0, and a cancelled list hears -2. An activated choice or byte value calls back without data,
  // since the value is already kept in the item.
  const struct {
    ItemSubtype subtype;
    WidgetEventType type;
    Value data;
    std::vector<std::string> expected;  // "callback/with data" or "list/index".
  } cases[] = {
      {graphical_item::kActionText, WidgetEventType::FocusGained, NumberValue(1), {"activate/1"}},
      {graphical_item::kActionText, WidgetEventType::FocusLost, NumberValue(0), {"activate/1"}},
      {graphical_item::kActionText, WidgetEventType::PointerEntered, NumberValue(0), {}},
      {graphical_item::kActionText2, WidgetEventType::PointerEntered, NumberValue(0), {"activate/1"}},
      {graphical_item::kByteValueNotified, WidgetEventType::PointerLeft, NumberValue(1), {"change/1"}},
      {graphical_item::kActionText2, WidgetEventType::FocusGained, NumberValue(1), {}},
      {graphical_item::kEditedYear, WidgetEventType::AboutToEdit, {}, {"activate/1"}},
      {graphical_item::kEditedSecond, WidgetEventType::AboutToEdit, {}, {"activate/1"}},
      {graphical_item::kText, WidgetEventType::AboutToEdit, {}, {}},
      {graphical_item::kPackageText, WidgetEventType::RowFocusChanged, {}, {"list/0"}},
      {graphical_item::kPackageText, WidgetEventType::RowFocusChanged, NumberValue(3), {"list/3"}},
      {graphical_item::kOtherTextList, WidgetEventType::Cancelled, {}, {"list/-2"}},
      {0x41006, WidgetEventType::Cancelled, {}, {"activate/0"}},
      {graphical_item::kChoice, WidgetEventType::Activated, NumberValue(1), {"select/0"}},
      {graphical_item::kByteValueNotified, WidgetEventType::Activated, NumberValue(7), {"change/0"}},
      {graphical_item::kActionText, WidgetEventType::Activated, NumberValue(7), {"activate/1"}},
      {graphical_item::kFormLink, WidgetEventType::Activated, {}, {"activate/0"}},
  };
  for (const auto& row : cases) {
    // A new item for each row, so that a value kept by one event cannot affect the next.
    MENU_ITEM item = make_item(row.subtype);
    heard.clear();
    Send(item, row.type, row.data);
    std::vector<std::string> got;
    for (const Heard& one : heard) {
      // Writes each call as text, such as "change/1" or "list/-2". Comparing the whole list also
      // catches an extra call, and an empty list means that nobody was to be told.
      got.push_back(one.callback + "/" +
                    (one.callback == "list" ? std::to_string(one.index) : std::to_string(one.with_data)));
    }
    EXPECT_EQ(got, row.expected) << std::hex << row.subtype << " event " << std::dec << static_cast<int>(row.type);
  }

  // A pick on a choice item is kept as its selection; a byte value as its value.
  MENU_ITEM choice{
      .category = ItemCategory::Graphical, .subtype = graphical_item::kChoice, .data = std::make_unique<CHOICE_DATA>()};
  Send(choice, WidgetEventType::Activated, NumberValue(2));
  // The index is kept as it was sent: the item has no options here to check it against.
  EXPECT_EQ(choice.DataAs<CHOICE_DATA>()->selection, 2u);
  MENU_ITEM byte = make_item(graphical_item::kByteValue);
  Send(byte, WidgetEventType::Activated, NumberValue(0x1FF));
  // 0x1FF is 511, and its low byte is 255.
  EXPECT_EQ(byte.data->text_or_value, 0xFFu) << "a byte value keeps its low byte";

  // The focus moving inside a setup page makes the focused widget's item the current one.
  MENU_ITEM focused = make_item(graphical_item::kText);
  // The event carries the address of the focused widget's item as a number, which the handler
  // turns back into a pointer.
  Send(focused, WidgetEventType::FocusMovedInPage, NumberValue(reinterpret_cast<uintptr_t>(&focused)));
  EXPECT_EQ(gCurrentItem, &focused);
  // An item of all ones stands for none.
  WIDGET_EVENT event{WidgetEventType::Activated, NumberValue(1)};
  // There is nothing to check afterwards: following this value as a pointer would crash the test.
  OnMenuItemEvent(kNoUserData, event);
}

TEST_F(MenuEventsTest, ADateOrTimePopupHoldsTheRefreshTicksWhileItIsOpen) {
  MENU_ITEM frame_item{.category = ItemCategory::Graphical, .subtype = graphical_item::kBackNavigation};
  Send(frame_item, WidgetEventType::TickOrPopupState, NumberValue(popup_state::kOpened));
  EXPECT_FALSE(gRefreshTicksEnabled);
  // A tick and a popup's state share one event type; only the data tells them apart.
  Send(frame_item, WidgetEventType::TickOrPopupState);
  EXPECT_FALSE(gRefreshTicksEnabled) << "a plain tick leaves the state";
  Send(frame_item, WidgetEventType::TickOrPopupState, NumberValue(popup_state::kClosed));
  // The last event also leaves the ticks enabled for the tests that follow, as TearDown does not
  // set them.
  EXPECT_TRUE(gRefreshTicksEnabled);
}

TEST_F(MenuEventsTest, AClickOnAPromptFocusesTheControlOfItsRow) {
  EnginePage page(Page(events_forms::form::kMain));
  MENU_NODE& flag = page.AddValue(Question(q::kFlag));
  MENU_NODE& level = page.AddValue(Question(q::kLevel));
  // As the page layout makes them: the values take the focus, and are enabled, the rows and prompts not.
  for (MENU_NODE* value : {&flag, &level}) value->properties.emplace_back(Property::Focusable, 1);
  gCurrentPage = &page.root;
  ShowPage(&page.root, flag.item);
  for (MENU_NODE* value : {&flag, &level}) RefreshNodeState(*value);
  Start();
  // Climbs from the focused view to the root, because the focus may lie in a view inside the
  // value's widget and not on the widget itself.
  const auto focused_in = [](const MENU_NODE& node) {
    for (const CView* view = CInputRouter::GetInstance().Focus().GetFocus(); view; view = view->GetParent()) {
      if (view == node.View()) return true;
    }
    return false;
  };
  application.SetFocus(flag.View());
  // The focus has to be on the flag first, or finding it on the level would not show that the
  // click moved it.
  ASSERT_TRUE(focused_in(flag));
  // The label's click is sent with the item of the value in the same row, so the handler has to
  // get from that item to the widget to focus.
  Send(*level.item, WidgetEventType::LabelClicked);
  EXPECT_TRUE(focused_in(level));
}

TEST_F(MenuEventsTest, AFailedDriverCallbackLeavesTheResetFlagAndALinkWithACallbackStillOpens) {
  // The form set has no driver to answer, so the callback of a value fails.
  auto level = std::make_shared<CONTROL_INFO>(*Question(q::kLevel));
  // The flag is set on a copy, which leaves the control in the setup data without a callback for
  // the tests that use it as it is.
  level->flags |= CONTROL_FLAG_CALLBACK;
  MENU_ITEM value = EnginePage::EngineItem(engine_item::kValue, level);
  Send(value, WidgetEventType::Activated, NumberValue(9));
  // The level does need a reset when its change succeeds, as the test with the keys shows, so the
  // flag stays off here because of the failed callback.
  EXPECT_FALSE(gResetRequired) << "only a change that succeeded asks for a reset";

  auto link = std::make_shared<CONTROL_INFO>(*Question(q::kSub));
  // The same flag has another effect on a link: the callback that nobody answers does not keep the
  // page from opening.
  link->flags |= CONTROL_FLAG_CALLBACK;
  MENU_ITEM prompt = EnginePage::EngineItem(engine_item::kPrompt, link);
  // A link whose driver does not object goes to its destination.
  Send(prompt, WidgetEventType::Activated);
  EXPECT_THAT(gRecorded.opened_pages, ElementsAre(link->destination));
  EXPECT_NE(gOptionPopupPage, nullptr) << "a popup that the driver asks for would show this link";
  // Each activation builds the popup afresh, and the one before is freed whole.
  Send(prompt, WidgetEventType::Activated);
  EXPECT_THAT(gRecorded.opened_pages, ElementsAre(link->destination, link->destination));
  // The popup is held by a global and not by the fixture, so the last one built has to be freed
  // here.
  FreeOptionPopupPage();
}

TEST_F(MenuEventsTest, ASpecialLinkActsByTheKindOfItsVariable) {
  // The link's condition compares the special variable with 3: exit action 3 is "Save Setup Values".
  constexpr EFI_GUID kSpecialStore = Guid("C0DE0061-0000-4000-8000-000000000000");
  // The message box page is built for this test and freed at its end, so none is left for the next
  // one.
  BuildMessageBoxPage();
  ASSERT_NE(gMessageBoxPage, nullptr);
  // The link and its number stay the same in all rows and only the kind changes. Exit actions take
  // the link over and ask; for the other three it opens its destination as an ordinary link does.
  const struct {
    SpecialKind kind;
    bool handled;  // A handled link opens no page.
    bool asks;
  } cases[] = {
      {SpecialKind::ExitActions, true, true},
      {SpecialKind::Notify, false, false},
      {SpecialKind::Drives, false, false},
      {SpecialKind::Languages, false, false},
  };
  for (const auto& row : cases) {
    // Both the record and the special variables are replaced for each row, so the counts below are
    // for one activation.
    gRecorded = {};
    gSetupData.special_variables = {{.guid = kSpecialStore, .flags = SPECIAL_FLAG_ACT_BY_KIND, .kind = row.kind}};
    MENU_ITEM link = EnginePage::EngineItem(engine_item::kPrompt, Question(q::kBootThird));
    Send(link, WidgetEventType::Activated);
    SCOPED_TRACE(static_cast<int>(row.kind));
    EXPECT_EQ(gRecorded.opened_pages.empty(), row.handled);
    if (!row.handled) EXPECT_THAT(gRecorded.opened_pages, ElementsAre(link.control->destination));
    // Asserted, because the next line reads the first confirmation and would go past the end of an
    // empty list.
    ASSERT_EQ(gRecorded.confirmations.size(), row.asks ? 1u : 0u);
    if (row.asks) EXPECT_EQ(gRecorded.confirmations[0].message, &StandardMessage(MessageRow::SaveSetupValues));
  }
  // The entry points at no driver's variable, so it is removed as soon as the rows are done.
  gSetupData.special_variables.clear();
  FreeMessageBoxPage();
}
