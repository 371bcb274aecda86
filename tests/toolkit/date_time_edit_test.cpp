#include "toolkit/widgets/date_time_edit.h"

#include "engine/text/language.h"
#include "platform/protocols/image_resource.h"
#include "tests/toolkit/event_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/containers/page_container.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr SkColor kText = 0xffd0d6dc;
constexpr SkColor kAccent = 0xff1cecfe;

constexpr PropertyRecord kLook[] = {
    {Property::Left, 40},
    {Property::Top, 40},
    {Property::Width, 260},
    {Property::AutoHeight, 1},
    {Property::Background, 0xff1b2128},
    {Property::TextColor, kText},
    {Property::FocusedTextColor, kAccent},
    {Property::HoverTextColor, SK_ColorWHITE},
    {Property::DisabledTextColor, 0xff5a636c},
    {Property::LayoutWord2, 5},
    {Property::LayoutWord3, 5},
    {Property::LayoutWord4, 10},
    {Property::LayoutWord5, 6},
    {Property::DateTimeFieldWidth, 70},
    {Property::DateTimeFieldHeight, 36},
};

EFI_TIME Date(int day, int month, int year) {
  EFI_TIME time{};
  time.Day = static_cast<UINT8>(day);
  time.Month = static_cast<UINT8>(month);
  time.Year = static_cast<UINT16>(year);
  return time;
}

EFI_TIME Time(int hour, int minute, int second) {
  EFI_TIME time{};
  time.Hour = static_cast<UINT8>(hour);
  time.Minute = static_cast<UINT8>(minute);
  time.Second = static_cast<UINT8>(second);
  return time;
}

class DateTimeEditTest : public ToolkitTest {
 protected:
  DateTimeEditTest() { LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid); }

  template <typename Editor>
  Editor& Add(const EFI_TIME& value, ValueType kind) {
    auto& editor = AddControl<Editor>(Root());
    editor.ApplyProperties(kLook);
    editor.SetEditKind(kind);
    editor.SetDisplayValue(value);
    editor.SetFocusable(true);
    editor.ToggleFocus();
    focus.SetFocus(editor.GetView());
    recorder.Attach(editor);
    recorder.reaction = [this](WIDGET_EVENT& event) {
      if (const auto* time = std::get_if<EFI_TIME>(&event.data)) committed = *time;
    };
    return editor;
  }

  void Press(sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
  }

  static sim::Position Middle(const CView& view) { return {view.GetRect().centerX(), view.GetRect().centerY()}; }

  void Click(const CView& view) {
    machine.pointer->Click(Middle(view));
    Settle();
  }

  static std::vector<std::u16string> Fields(const CDateTimeEdit& editor) {
    return {editor.GetFieldText(0), editor.GetFieldText(1), editor.GetFieldText(2)};
  }

  static std::u16string Shown(CDateTimeEdit& editor) {
    return static_cast<CTextControl*>(editor.GetContentView()->GetListener())->GetText();
  }

  EventRecorder recorder;
  std::optional<EFI_TIME> committed;
};

TEST_F(DateTimeEditTest, KeysChooseAndStepTheDateFields) {
  const struct {
    EFI_TIME start;
    std::vector<sim::Key> keys;
    std::vector<std::u16string> fields;
  } cases[] = {
      {Date(7, 3, 2024), {}, {u" 07 ", u" 03 ", u"2024"}},
      {Date(29, 2, 2000), {sim::key::kUp}, {u" 01 ", u" 02 ", u"2000"}},
      {Date(1, 2, 2000), {sim::key::kDown}, {u" 29 ", u" 02 ", u"2000"}},
      {Date(1, 2, 2100), {sim::key::kDown}, {u" 28 ", u" 02 ", u"2100"}},
      {Date(30, 4, 2023), {sim::key::kUp}, {u" 01 ", u" 04 ", u"2023"}},
      // The month changes, the day does not; its next step counts in the new month.
      {Date(31, 1, 2024), {sim::key::kRight, sim::key::kUp}, {u" 31 ", u" 02 ", u"2024"}},
      {Date(31, 1, 2024),
       {sim::key::kRight, sim::key::kUp, sim::key::kLeft, sim::key::kUp},
       {u" 01 ", u" 02 ", u"2024"}},
      {Date(5, 12, 2024), {sim::key::kRight, sim::key::kUp}, {u" 05 ", u" 01 ", u"2024"}},
      {Date(5, 1, 2024), {sim::key::kRight, sim::key::kDown}, {u" 05 ", u" 12 ", u"2024"}},
      {Date(5, 6, 2100), {sim::key::kLeft, sim::key::kUp}, {u" 05 ", u" 06 ", u"1990"}},
      {Date(5, 6, 1990), {sim::key::kLeft, sim::key::kDown}, {u" 05 ", u" 06 ", u"2100"}},
      {Date(5, 6, 2000),
       {sim::key::kRight, sim::key::kRight, sim::key::kRight, sim::key::kUp},
       {u" 06 ", u" 06 ", u"2000"}},
      // A value outside its field's range steps as if it stood at the end it passed, never further out.
      {Date(0, 6, 2024), {sim::key::kDown}, {u" 30 ", u" 06 ", u"2024"}},
      {Date(5, 13, 2024), {sim::key::kRight, sim::key::kUp}, {u" 05 ", u" 01 ", u"2024"}},
  };
  Start();
  for (const auto& [start, keys, fields] : cases) {
    auto& editor = Add<CDateEdit>(start, ValueType::Date);
    Press(sim::key::kEnter);
    ASSERT_TRUE(editor.IsPopupOpen());
    for (const sim::Key& key : keys) Press(key);
    EXPECT_EQ(Fields(editor), fields) << start.Day << "/" << +start.Month << "/" << start.Year;
    Root().RemoveChild(*editor.GetView());
  }
}

TEST_F(DateTimeEditTest, TimeFieldsWrapAtTheirEnds) {
  Start();
  auto& editor = Add<CTimeEdit>(Time(0, 59, 59), ValueType::Time);
  EXPECT_EQ(Shown(editor), u"00:59:59");
  Press(sim::key::kEnter);
  EXPECT_EQ(Fields(editor), (std::vector<std::u16string>{u" 00 ", u" 59 ", u"59"}));
  for (const sim::Key& key : {sim::key::kDown, sim::key::kRight, sim::key::kUp, sim::key::kRight, sim::key::kUp}) {
    Press(key);
  }
  EXPECT_EQ(Fields(editor), (std::vector<std::u16string>{u" 23 ", u" 00 ", u"00"}));
  Press(sim::key::kEnter);
  ASSERT_TRUE(committed);
  EXPECT_EQ(std::tie(committed->Hour, committed->Minute, committed->Second), std::tuple(23, 0, 0));
}

TEST_F(DateTimeEditTest, EnterCommitsTheRecordAndClosesOnce) {
  Start();
  auto& editor = Add<CDateEdit>(Date(28, 2, 2023), ValueType::Date);
  const int closed_height = editor.GetView()->GetHeight();
  EXPECT_EQ(Shown(editor), u"02/28/2023");
  Press(sim::key::kEnter);
  EXPECT_THAT(recorder.Take(), ElementsAre("23=3001"));
  EXPECT_GT(editor.GetView()->GetHeight(), closed_height);
  EXPECT_EQ(focus.GetFocus(), &editor.GetFieldView(0));
  Press(sim::key::kUp);
  Press(sim::key::kEnter);
  EXPECT_THAT(recorder.Take(), ElementsAre("9", "23=3002"));
  ASSERT_TRUE(committed);
  EXPECT_EQ(std::tie(committed->Day, committed->Month, committed->Year), std::tuple(1, 2, 2023));
  EXPECT_FALSE(editor.IsPopupOpen());
  EXPECT_EQ(focus.GetFocus(), editor.GetView());
  EXPECT_EQ(editor.GetView()->GetHeight(), closed_height);

  // The fields are out of the focus order again, so the arrows go to the page.
  Press(sim::key::kRight);
  EXPECT_EQ(focus.GetFocus(), editor.GetView());
  EXPECT_THAT(recorder.Take(), IsEmpty());
}

TEST_F(DateTimeEditTest, ButtonsStepSetAndCancelByPointer) {
  Start();
  auto& editor = Add<CDateEdit>(Date(15, 6, 2024), ValueType::Date);
  Press(sim::key::kEnter);
  recorder.Take();
  // Each + stands above its field, and each - below it.
  for (size_t i = 0; i < CDateTimeEdit::kFieldCount; ++i) {
    const SkIRect field = editor.GetFieldView(i).GetRect();
    EXPECT_EQ(editor.GetUpButton(i).GetView()->GetRect().centerX(), field.centerX());
    EXPECT_LT(editor.GetUpButton(i).GetView()->GetRect().bottom(), field.top());
    EXPECT_GT(editor.GetDownButton(i).GetView()->GetRect().top(), field.bottom());
  }
  Click(*editor.GetUpButton(1).GetView());
  Click(*editor.GetDownButton(2).GetView());
  Click(*editor.GetDownButton(2).GetView());
  EXPECT_EQ(Fields(editor), (std::vector<std::u16string>{u" 15 ", u" 07 ", u"2022"}));
  EXPECT_TRUE(editor.IsPopupOpen());
  EXPECT_THAT(recorder.Take(), IsEmpty());

  Click(*editor.GetSetButton().GetView());
  EXPECT_THAT(recorder.Take(), ElementsAre("9", "23=3002"));
  EXPECT_EQ(std::tie(committed->Day, committed->Month, committed->Year), std::tuple(15, 7, 2022));

  committed.reset();
  Press(sim::key::kEnter);
  Click(*editor.GetUpButton(0).GetView());
  Click(*editor.GetCancelButton().GetView());
  EXPECT_THAT(recorder.Take(), ElementsAre("23=3001", "9", "23=3002"));
  EXPECT_FALSE(committed);
  EXPECT_EQ(std::get<EFI_TIME>(editor.GetDisplayValue()).Day, 15);

  Press(sim::key::kEnter);
  Press(sim::key::kEscape);
  EXPECT_THAT(recorder.Take(), ElementsAre("23=3001", "23=3002"));
  EXPECT_FALSE(editor.IsPopupOpen());
}

TEST_F(DateTimeEditTest, AReleaseElsewhereClosesThePopup) {
  AddProbe("other", 500);
  Start();
  auto& editor = Add<CTimeEdit>(Time(12, 30, 0), ValueType::Time);
  Press(sim::key::kEnter);
  machine.pointer->Drag({550, 50}, Middle(*editor.GetSetButton().GetView()));
  Settle();
  EXPECT_TRUE(editor.IsPopupOpen());
  machine.pointer->Click({550, 50});
  Settle();
  EXPECT_FALSE(editor.IsPopupOpen());
  EXPECT_THAT(recorder.Take(), ElementsAre("23=3001", "23=3002"));
}

// The editor leaves Tab to its page, which moves the focus through the fields in their order and back to the editor.
TEST_F(DateTimeEditTest, TheChosenFieldIsTheOneThePageGaveTheFocus) {
  auto& page = AddControl<CPageContainer>(Root());
  page.GetView()->SetBounds(0, 0, 640, 480);
  auto& editor = AddControl<CDateEdit>(*page.GetView());
  editor.ApplyProperties(kLook);
  editor.SetEditKind(ValueType::Date);
  editor.SetDisplayValue(Date(1, 1, 2024));
  editor.SetFocusable(true);
  editor.ToggleFocus();
  focus.SetFocus(editor.GetView());
  Start();
  Press(sim::key::kEnter);
  Press(sim::key::kTab);
  EXPECT_EQ(focus.GetFocus(), &editor.GetFieldView(1));
  EXPECT_EQ(editor.GetFieldView(1).GetForegroundColor(), kAccent);
  EXPECT_EQ(editor.GetFieldView(0).GetForegroundColor(), kText);
  Press(sim::key::kUp);
  EXPECT_EQ(Fields(editor), (std::vector<std::u16string>{u" 01 ", u" 02 ", u"2024"}));
  Press(sim::key::kRight);
  EXPECT_EQ(focus.GetFocus(), &editor.GetFieldView(2));
  EXPECT_EQ(editor.GetFieldView(1).GetForegroundColor(), kText);
  EXPECT_EQ(editor.GetFieldView(2).GetForegroundColor(), kAccent);
  SCOPED_TRACE(machine.screen->SavePng("date_time_tabbed"));
  // From the last field the focus goes back to the editor; the popup stays open until it is closed.
  Press(sim::key::kTab);
  EXPECT_EQ(focus.GetFocus(), editor.GetView());
  EXPECT_TRUE(editor.IsPopupOpen());
  Press(sim::key::kEscape);
  EXPECT_FALSE(editor.IsPopupOpen());
}

TEST_F(DateTimeEditTest, WithoutAValueEnterIsLeftToThePageAndNothingStaleShows) {
  Probe& page = AddProbe("page", 0);
  Start();
  auto& editor = AddControl<CDateEdit>(*page.GetView());
  editor.ApplyProperties(kLook);
  editor.SetEditKind(ValueType::Date);
  editor.SetFocusable(true);
  editor.ToggleFocus();
  focus.SetFocus(editor.GetView());
  recorder.Attach(editor);
  Press(sim::key::kEnter);
  EXPECT_FALSE(editor.IsPopupOpen());
  EXPECT_EQ(page.last_key, KeyAction::Enter);

  editor.SetDisplayValue(Date(1, 1, 2024));
  EXPECT_EQ(Shown(editor), u"01/01/2024");
  EXPECT_GT(editor.GetView()->GetHeight(), 0);
  for (Value value : {Value{}, Value{NumberValue(3)}}) {
    editor.SetDisplayValue(Date(1, 1, 2024));
    editor.SetDisplayValue(value);
    EXPECT_EQ(Shown(editor), u"");
    EXPECT_EQ(editor.GetView()->GetHeight(), 0);
  }
  EXPECT_THAT(recorder.Take(), IsEmpty());
}

// A page row gives its editors one height; the closed date sits in the middle of it, as the other editors' texts do.
TEST_F(DateTimeEditTest, AnAlignedEditorKeepsItsHeightAndCentresItsText) {
  auto& editor = AddControl<CDateEdit>(Root());
  const PropertyRecord look[] = {
      {Property::Width, 260}, {Property::Height, 30}, {Property::FontSize, 14}, {Property::TextAlignment, 1}};
  editor.ApplyProperties(look);
  editor.SetEditKind(ValueType::Date);
  editor.SetDisplayValue(Date(15, 3, 2024));
  const CView& text = *editor.GetContentView();
  ASSERT_LT(text.GetHeight(), 30);
  EXPECT_EQ(editor.GetView()->GetHeight(), 30);
  EXPECT_EQ(text.GetTop(), (30 - text.GetHeight()) / 2);
  EXPECT_GT(text.GetTop(), 0);
}

TEST_F(DateTimeEditTest, LooksOfItsStates) {
  auto& date = Add<CDateEdit>(Date(24, 12, 2026), ValueType::Date);
  auto& time = Add<CTimeEdit>(Time(9, 5, 30), ValueType::Time);
  time.GetView()->SetLeft(340);
  time.SetState(WidgetState::Disabled);
  focus.SetFocus(date.GetView());
  Start();
  const auto foreground = [](CDateTimeEdit& editor) { return editor.GetContentView()->GetForegroundColor(); };
  EXPECT_EQ(foreground(date), kAccent);
  EXPECT_EQ(foreground(time), 0xff5a636c);
  SCOPED_TRACE(machine.screen->SavePng("date_time_closed"));
  Press(sim::key::kEnter);
  Press(sim::key::kRight);
  machine.pointer->MoveTo(Middle(*date.GetUpButton(2).GetView()));
  Settle();
  EXPECT_EQ(date.GetFieldView(1).GetForegroundColor(), kAccent);
  EXPECT_EQ(date.GetFieldView(0).GetForegroundColor(), kText);
  SCOPED_TRACE(machine.screen->SavePng("date_time_open"));
}

// A picture from a package needs its package and its index, which may come in either order.
TEST_F(DateTimeEditTest, PackagePicturesReplaceTheOwnArtworkOnceBothHalvesHaveCome) {
  static constexpr EFI_GUID kPackage{0x5e1f2d3c, 0x4b5a, 0x6978, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto& editor = Add<CDateEdit>(Date(1, 1, 2024), ValueType::Date);
  const PropertyRecord pictures[] = {
      {Property::DateTimeUpImagePackage, kPackage},     {Property::DateTimeUpImageIndex, 40},
      {Property::DateTimeSetHoverImageIndex, 41},       {Property::DateTimeSetHoverImagePackage, kPackage},
      {Property::DateTimeCancelImagePackage, kPackage},
  };
  editor.ApplyProperties(pictures);
  for (size_t i = 0; i < CDateTimeEdit::kFieldCount; ++i) {
    const ImageSlot& up = editor.GetUpButton(i).look.images.normal;
    EXPECT_TRUE(up.package == kPackage && up.index == 40) << i;
  }
  const ImageSlot& set_hover = editor.GetSetButton().look.images.hover;
  EXPECT_TRUE(set_hover.package == kPackage && set_hover.index == 41);
  // Half a pair leaves the picture as it was.
  const ImageSlot& cancel = editor.GetCancelButton().look.images.normal;
  EXPECT_TRUE(cancel.package == kDefaultImagePackageGuid && cancel.index == image::kDateAction);
}

TEST_F(DateTimeEditTest, SetAndCancelFitTheirLabelsInEveryLanguage) {
  Start();
  for (const char* language : {"en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"}) {
    gPlatformLangCache = language;
    auto& editor = Add<CDateEdit>(Date(1, 1, 2024), ValueType::Date);
    Press(sim::key::kEnter);
    for (CButton* button : {&editor.GetSetButton(), &editor.GetCancelButton()}) {
      const SkIRect label = button->GetLabelText().GetView()->GetRect();
      EXPECT_FALSE(button->GetLabelText().GetText().empty()) << language;
      EXPECT_TRUE(button->GetView()->GetRect().contains(label)) << language;
    }
    if (gPlatformLangCache == "de-DE") SCOPED_TRACE(machine.screen->SavePng("date_time_open_de"));
    Root().RemoveChild(*editor.GetView());
  }
  gPlatformLangCache = "en-US";
}

}  // namespace
