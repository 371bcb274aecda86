#include "toolkit/widgets/toggle_switch.h"

#include "platform/protocols/image_resource.h"
#include "tests/toolkit/event_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/images/image_cache.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum Property;

constexpr PropertyRecord kPlace[] = {{Left, 100}, {Top, 100}, {Width, 96}, {Height, 32}, {Focusable, 1}};

class ToggleSwitchTest : public ToolkitTest {
 protected:
  ToggleSwitchTest() { LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid); }

  CToggleSwitch& AddSwitch(PropertyList look = kToggleSwitchLook, bool on = false) {
    auto& toggle = AddControl<CToggleSwitch>(Root());
    properties.assign(std::begin(kPlace), std::end(kPlace));
    properties.insert(properties.end(), look.begin(), look.end());
    toggle.ApplyProperties(properties);
    toggle.SetDisplayValue(NumberValue(on));
    toggle.ToggleFocus();
    recorder.Attach(toggle);
    return toggle;
  }

  static const SkBitmap* Picture(uint16_t id) {
    return CImageCache::GetInstance().GetByResource(kDefaultImagePackageGuid, id);
  }

  EventLog Click(int x) {
    machine.pointer->Click({x, 116});
    Settle();
    return recorder.Take();
  }

  std::vector<PropertyRecord> properties;
  EventRecorder recorder;
};

TEST_F(ToggleSwitchTest, ClickOnTheOtherSideOrEnterAsksForTheOtherValue) {
  CToggleSwitch& toggle = AddSwitch();
  focus.SetFocus(AddProbe("elsewhere", 400).GetView());
  Start();
  machine.pointer->MoveTo({180, 116});
  Settle();
  EXPECT_THAT(recorder.Take(), ElementsAre("28=0"));
  EXPECT_THAT(Click(180), IsEmpty()) << "off, the right half is the value";
  EXPECT_THAT(Click(120), ElementsAre("9=1"));
  EXPECT_FALSE(toggle.IsOn()) << "until the owner agrees";
  EXPECT_EQ(toggle.GetTrackView().GetBackgroundImage(), Picture(image::kSwitchHoverFocusedOff));

  toggle.SetDisplayValue(NumberValue(1));
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(toggle.GetTrackView().GetBackgroundImage(), Picture(image::kSwitchHoverFocusedOn));
  EXPECT_THAT(Click(120), IsEmpty());
  EXPECT_THAT(Click(180), ElementsAre("9=0"));
  machine.keyboard->Press(sim::key::kEnter);
  Settle();
  EXPECT_THAT(recorder.Take(), ElementsAre("9=0"));

  toggle.SetState(WidgetState::Disabled);
  EXPECT_THAT(Click(180), IsEmpty());
  toggle.SetState(WidgetState::Normal);
  toggle.GetView()->Options().focusable = false;
  EXPECT_THAT(Click(180), IsEmpty()) << "a switch that cannot take the focus asks nothing";
}

TEST_F(ToggleSwitchTest, PointerEnteringAndLeavingIsReported) {
  AddSwitch();
  AddProbe("elsewhere", 400);
  Start();
  machine.pointer->MoveTo({120, 110});
  Settle();
  machine.pointer->MoveTo({125, 110});
  Settle();
  machine.pointer->MoveTo({500, 300});
  Settle();
  EXPECT_THAT(recorder.Take(), ElementsAre("28=0", "29=1"));
}

TEST_F(ToggleSwitchTest, EveryLookHasItsTrack) {
  for (const bool on : {false, true}) {
    CToggleSwitch& toggle = AddSwitch(kToggleSwitchLook, on);
    const auto shown = [&](const std::string& name) {
      toggle.RefreshVisualState();
      redraw.Update();
      SCOPED_TRACE(machine.screen->SavePng("toggle_switch_" + name + (on ? "_on" : "_off")));
      return toggle.GetTrackView().GetBackgroundImage();
    };
    EXPECT_EQ(shown("normal"), Picture(on ? image::kSwitchOn : image::kSwitchOff));
    toggle.OnPointerEnter({});
    EXPECT_EQ(shown("hovered"), Picture(on ? image::kSwitchHoverOn : image::kSwitchHoverOff));
    toggle.OnFocusIn();
    EXPECT_EQ(shown("hovered_focused"), Picture(on ? image::kSwitchHoverFocusedOn : image::kSwitchHoverFocusedOff));
    toggle.OnPointerLeave({});
    EXPECT_EQ(shown("focused"), Picture(on ? image::kSwitchFocusedOn : image::kSwitchFocusedOff));
    toggle.OnFocusOut();
    toggle.SetState(WidgetState::Disabled);
    EXPECT_EQ(shown("disabled"), Picture(on ? image::kSwitchDisabledOn : image::kSwitchDisabledOff));
    EXPECT_EQ(toggle.GetLeftLabel().GetView()->GetForegroundColor(), 0xff3a474cu);
    Root().RemoveChild(*toggle.GetView());
  }
}

TEST_F(ToggleSwitchTest, LookWithoutAPictureKeepsTheTrackAndTheOffPictureStandsIn) {
  constexpr PropertyRecord kOnlyOff[] = {{SwitchOffImageIndex, image::kSwitchOff}};
  CToggleSwitch& toggle = AddSwitch(kOnlyOff, true);
  EXPECT_EQ(toggle.GetTrackView().GetBackgroundImage(), Picture(image::kSwitchOff));
  toggle.OnPointerEnter({});
  toggle.OnFocusIn();
  EXPECT_EQ(toggle.GetTrackView().GetBackgroundImage(), Picture(image::kSwitchOff));
  toggle.OnPointerLeave({});
  ASSERT_TRUE(toggle.IsFocused());
  EXPECT_EQ(toggle.GetTrackView().GetBackgroundImage(), Picture(image::kSwitchOff)) << "the focused look has none";
}

TEST_F(ToggleSwitchTest, LabelsFollowTheModeAndTheFirstToMakeThemChoosesTheCase) {
  using Texts = std::pair<std::u16string, std::u16string>;
  const auto texts = [](const CToggleSwitch& toggle) {
    return Texts{toggle.GetLeftLabel().GetText(), toggle.GetRightLabel().GetText()};
  };
  CToggleSwitch& on_off = AddSwitch();
  EXPECT_EQ(texts(on_off), Texts(u"On", u"Off"));
  const CView& left = *on_off.GetLeftLabel().GetView();
  EXPECT_EQ(left.GetLeft() + left.GetWidth(), 48) << "each label takes a half";

  auto& value_first = AddControl<CToggleSwitch>(Root());
  value_first.SetDisplayValue(NumberValue(0));
  value_first.ApplyProperties(kPlace);
  EXPECT_EQ(texts(value_first), Texts(u"ON", u"OFF"));

  constexpr PropertyRecord kFan[] = {{SwitchLabels, 2}};
  EXPECT_EQ(texts(AddSwitch(kFan)), Texts(u"PWM", u"DC"));
  constexpr PropertyRecord kBare[] = {{SwitchLabels, 0}};
  CToggleSwitch& bare = AddSwitch(kBare);
  EXPECT_FALSE(bare.GetLeftLabel().GetView()->IsVisible());
  EXPECT_FALSE(bare.GetRightLabel().GetView()->IsVisible());
}

}  // namespace
