#include "toolkit/widgets/button.h"

#include "platform/protocols/image_resource.h"
#include "tests/toolkit/event_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/images/image_cache.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum Property;

constexpr SkColor kAccent = 0xff1cecfe;
constexpr SkColor kNormal = 0xff1b2a32;
constexpr SkColor kHover = 0xff2a4652;
constexpr SkColor kDisabled = 0xff171c1f;

constexpr PropertyRecord kPlace[] = {{Left, 100}, {Top, 100}, {Width, 160}, {Height, 40}};

class ButtonTest : public ToolkitTest {
 protected:
  // In the toolkit's look, unless the test gives its own.
  CButton& AddButton(PropertyList properties = {}, CView& parent = Root()) {
    auto& button = AddControl<CButton>(parent);
    if (properties.empty()) {
      themed.assign(std::begin(kPlace), std::end(kPlace));
      themed.insert(themed.end(), std::begin(kButtonLook), std::end(kButtonLook));
      properties = themed;
    }
    button.ApplyProperties(properties);
    button.SetLabel(u"Save");
    button.RefreshVisualState();
    button.ToggleFocus();
    recorder.Attach(button);
    return button;
  }

  SkColor PixelAt(int x, int y) {
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(x, y);
  }

  EventLog Click(sim::Position at = {110, 110}) {
    machine.pointer->Click(at);
    Settle();
    return recorder.Take();
  }

  EventLog Press(sim::Key key) {
    machine.keyboard->Press(key);
    Settle();
    return recorder.Take();
  }

  std::vector<PropertyRecord> themed;
  EventRecorder recorder;
};

TEST_F(ButtonTest, ClickEnterAndFocusReachTheOwner) {
  CButton& button = AddButton();
  focus.SetFocus(AddProbe("elsewhere", 400).GetView());
  Start();
  EXPECT_THAT(Click(), ElementsAre("26=1", "9"));
  EXPECT_THAT(Click(), ElementsAre("9"));
  EXPECT_THAT(Press(sim::key::kEnter), ElementsAre("9"));
  EXPECT_THAT(Press(sim::key::kDown), IsEmpty());
  focus.SetFocus(focus.Navigate(FocusStep::Last));
  EXPECT_THAT(recorder.Take(), ElementsAre("27=0"));

  button.report_pointer = true;
  machine.pointer->MoveTo({500, 300});
  Settle();
  recorder.Take();
  machine.pointer->MoveTo({120, 120});
  Settle();
  EXPECT_THAT(recorder.Take(), ElementsAre("28=0"));
  EXPECT_THAT(Click({121, 120}), ElementsAre("26=1", "29=1", "9"));
  focus.SetFocus(focus.Navigate(FocusStep::Last));
  EXPECT_THAT(recorder.Take(), ElementsAre("29=1", "27=0"));
  EXPECT_FALSE(button.IsHovered()) << "losing the focus forgets the pointer";
}

TEST_F(ButtonTest, ActivationOnFocusReplacesTheClick) {
  CButton& button = AddButton();
  focus.SetFocus(AddProbe("elsewhere", 400).GetView());
  button.activate_on_focus = true;
  Start();
  EXPECT_THAT(Click(), ElementsAre("9"));
  EXPECT_THAT(Click(), IsEmpty());
  EXPECT_THAT(Press(sim::key::kEnter), ElementsAre("9"));
}

TEST_F(ButtonTest, OnlyAFocusableButtonWithAnItemSpeaks) {
  const struct {
    uintptr_t user_data;
    bool focusable;
    bool click_without_focus;
    std::vector<std::string> events;
  } cases[] = {
      {1, true, false, {"26=1", "9"}}, {0, true, false, {}},    {kNoUserData, true, false, {}},
      {1, false, false, {}},           {1, false, true, {"9"}}, {kNoUserData, false, true, {}},
  };
  for (const auto& [user_data, focusable, click_without_focus, events] : cases) {
    CButton& button = AddButton();
    button.GetView()->Options().focusable = focusable;
    button.click_without_focus = click_without_focus;
    if (user_data != 1) button.SetUserData(user_data);
    button.OnFocusIn();
    button.OnClick({});
    EXPECT_EQ(recorder.Take(), events) << user_data << " " << focusable << " " << click_without_focus;
    Root().RemoveChild(*button.GetView());
  }
}

TEST_F(ButtonTest, DisabledOrHiddenButtonIgnoresThePointerButNotEnter) {
  for (const WidgetState state : {WidgetState::Disabled, WidgetState::Hidden}) {
    CButton& button = AddButton();
    button.report_pointer = true;
    button.SetState(state);
    button.OnPointerEnter({});
    button.OnClick({});
    EXPECT_FALSE(button.IsHovered());
    EXPECT_THAT(recorder.Take(), IsEmpty());
    EXPECT_TRUE(button.OnKey(KeyAction::Enter));
    EXPECT_THAT(recorder.Take(), ElementsAre("29=1", "9"));
    Root().RemoveChild(*button.GetView());
  }
}

TEST_F(ButtonTest, EachStateHasItsOwnLook) {
  CButton& button = AddButton();
  focus.SetFocus(AddProbe("elsewhere", 400).GetView());
  Start();
  const auto look = [&](const std::string& name) {
    redraw.Update();
    SCOPED_TRACE(machine.screen->SavePng("button_" + name));
    return std::pair{PixelAt(105, 105), button.GetLabelText().GetView()->GetForegroundColor()};
  };
  EXPECT_EQ(look("normal"), std::pair(kNormal, SkColor{0xffe6f4f7}));
  machine.pointer->MoveTo({120, 120});
  Settle();
  EXPECT_EQ(look("hovered"), std::pair(kHover, SK_ColorWHITE));
  machine.pointer->Click({120, 120});
  Settle();
  EXPECT_EQ(look("hovered_focused"), std::pair(SkColor{0xff5ff3ff}, SkColor{0xff06141a}));
  machine.pointer->MoveTo({500, 300});
  Settle();
  EXPECT_EQ(look("focused"), std::pair(kAccent, SkColor{0xff06141a}));
  button.SetState(WidgetState::Disabled);
  EXPECT_EQ(look("disabled"), std::pair(kDisabled, SkColor{0xff5b6a70}));
  button.SetState(WidgetState::Normal);
  button.greyed_look = true;
  button.RefreshVisualState();
  EXPECT_EQ(look("greyed").first, kDisabled);
}

TEST_F(ButtonTest, FocusMarkAloneShowsAFaintFocusLook) {
  constexpr PropertyRecord kMarked[] = {{FocusedBackground, kAccent}, {ExtraColor, 0xff808080}};
  auto& page = AddControl<CWidget>(Root());
  page.GetView()->Options().track_focus_entry = true;
  CButton& button = AddButton(kMarked, *page.GetView());
  button.GetLabelView().SetAlpha(200);
  page.GetView()->SetRememberedFocus(button.GetView());
  page.GetView()->UpdateFocusEntry();
  ASSERT_TRUE(button.HasFocusMark());
  EXPECT_EQ(button.GetView()->GetBackgroundColor(), 0x141cecfeu);
  EXPECT_EQ(button.GetLabelText().GetView()->GetForegroundColor(), 0xff808080);
  EXPECT_EQ(button.GetLabelView().GetAlpha(), 200) << "the mark alone keeps the label's opacity";
}

TEST_F(ButtonTest, StateImagesShowOnTheLabelAndNormalWithoutOneClearsIt) {
  LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid);
  const SkBitmap* hover = CImageCache::GetInstance().GetByResource(kDefaultImagePackageGuid, image::kCursorHand);
  ASSERT_TRUE(hover);
  constexpr PropertyRecord kPictured[] = {{Left, 100},
                                          {Top, 100},
                                          {Width, 100},
                                          {Height, 40},
                                          {HoverImagePackage, kDefaultImagePackageGuid},
                                          {HoverImageIndex, image::kCursorHand}};
  CButton& button = AddButton(kPictured);
  CView& label = button.GetLabelView();
  button.OnPointerEnter({});
  EXPECT_EQ(label.GetBackgroundImage(), hover);
  EXPECT_NE(PixelAt(label.GetAbsoluteX() + 10, label.GetAbsoluteY() + 10), PixelAt(600, 400));
  button.OnPointerLeave({});
  EXPECT_EQ(PixelAt(label.GetAbsoluteX() + 10, label.GetAbsoluteY() + 10), PixelAt(600, 400));
  EXPECT_EQ(button.GetView()->GetBackgroundColor(), SK_ColorTRANSPARENT);
}

TEST_F(ButtonTest, IconBesideTheTextSizesTheFrame) {
  constexpr PropertyRecord kWithIcon[] = {{Height, 40},
                                          {IconPlacement, IconLayout::IconLeft},
                                          {IconSize, 24},
                                          {TextAutoSize, 1},
                                          {IconIndex, image::kCursorArrow}};
  CButton& button = AddButton(kWithIcon);
  const CView& text = *button.GetLabelText().GetView();
  ASSERT_GT(text.GetWidth(), 0);
  EXPECT_EQ(button.GetView()->GetWidth(), 24 + text.GetWidth() + 9);
  EXPECT_EQ(button.GetIconView().GetLeft(), 2);
  EXPECT_EQ(button.GetLabelView().GetLeft(), 24 + 5);
  EXPECT_EQ(button.GetIconView().GetTop(), 40 / 2 - 24 / 2);

  constexpr PropertyRecord kIconAbove[] = {
      {IconPlacement, IconLayout::IconAbove}, {IconSize, 24}, {TextWidth, 80}, {IconIndex, image::kCursorArrow}};
  CButton& above = AddButton(kIconAbove);
  above.SetEditKind(ValueType::Unsigned8);
  above.SetDisplayValue(NumberValue(42));
  const CView& number = *above.GetLabelText().GetView();
  EXPECT_EQ(above.GetView()->GetWidth(), 80);
  EXPECT_EQ(above.GetView()->GetHeight(), 24 + number.GetHeight());
  EXPECT_EQ(above.GetIconView().GetLeft(), 40 - 12);
  EXPECT_EQ(above.GetLabelView().GetTop(), 24);
  EXPECT_EQ(number.GetLeft(), 40 - number.GetWidth() / 2);

  constexpr PropertyRecord kFixedLabel[] = {{Width, 100}, {IconPlacement, IconLayout::IconLeft}};
  CButton& fixed = AddButton(kFixedLabel);
  fixed.SetEditKind(ValueType::Unsigned8);
  fixed.SetDisplayValue(NumberValue(5));
  fixed.SetLabel(u"Other");
  EXPECT_EQ(fixed.GetLabelText().GetText(), u"5") << "a fixed label beside an icon keeps its text";
}

// A picture with its name centred under it, as the update's pages have them: a new picture for a state comes as
// properties, and the name must stay where it was.
TEST_F(ButtonTest, ACentredLabelKeepsItsPlaceWhenPropertiesComeAgain) {
  constexpr PropertyRecord kPictureButton[] = {{Left, 100},  {Top, 100},         {Width, 150},
                                               {Height, 84}, {TextAlignment, 1}, {VerticalTextAlignment, 2}};
  CButton& button = AddButton(kPictureButton);
  const CView& text = *button.GetLabelText().GetView();
  const SkIRect placed = text.GetRect();
  ASSERT_LT(placed.width(), 100);
  ASSERT_EQ(placed.left(), 100 + (150 - placed.width()) / 2);

  constexpr PropertyRecord kChosen[] = {{ImageIndex, image::kCursorArrow}, {TextColor, kAccent}};
  button.ApplyProperties(kChosen);
  button.ApplyProperties(kChosen);
  EXPECT_EQ(text.GetRect().left(), placed.left());
  EXPECT_EQ(text.GetRect().width(), placed.width());
}

TEST_F(ButtonTest, DisplayValueBecomesTheLabelAndAnUnreadableOneEmptiesIt) {
  constexpr PropertyRecord kFitted[] = {{TextAutoSize, 1}};
  CButton& button = AddButton(kFitted);
  button.SetEditKind(ValueType::Unsigned16);
  button.SetDisplayValue(NumberValue(1234));
  EXPECT_EQ(button.GetLabelText().GetText(), u"1234");
  EXPECT_EQ(button.GetView()->GetWidth(), button.GetLabelText().GetView()->GetWidth());
  button.SetDisplayValue(u"not a number");
  EXPECT_EQ(button.GetLabelText().GetText(), u"");
  button.SetLabel(u"Set");
  button.SetDisplayValue({});
  EXPECT_EQ(button.GetLabelText().GetText(), u"Set") << "no value leaves a label set by code";
}

}  // namespace
