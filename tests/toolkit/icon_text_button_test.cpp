/*
 * Sends simulated pointer and key input to a button with a title, an optional icon and a mark at
 * its right end, and checks the actions it reports, its colours and its layout. AddEntry passes
 * the address of the fixture's actions as user data; the callback appends each reported action
 * there, and TakeActions hands them out and leaves the vector empty for the next step. Pointer and
 * key input is followed by Settle before its results are checked, and by redraw.Update where
 * screen pixels are read.
 */
#include "toolkit/widgets/icon_text_button.h"

#include "platform/protocols/image_resource.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/images/image_cache.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using enum Property;

// Every look has a background and a text colour of its own, so a wrong look cannot pass by
// coincidence.
constexpr SkColor kPlain = 0xff1a262e;
constexpr SkColor kFocused = 0xff17656f;
constexpr SkColor kHover = 0xff24404a;
constexpr SkColor kHoverFocused = 0xff1f7f8b;
constexpr SkColor kDisabled = 0xff161e23;
constexpr SkColor kText = 0xffc3cfd6;
constexpr SkColor kFocusedText = 0xffffffff;
constexpr SkColor kHoverText = 0xffe6eef2;
constexpr SkColor kHoverFocusedText = 0xff1cecfe;
constexpr SkColor kDisabledText = 0xff5c6f7a;

// A favourite entry as a page sets it up, 362 x 30 at (100, 100).
const PropertyRecord kEntry[] = {
    {Left, 100},
    {Top, 100},
    {TextWidth, 362},
    {Height, 30},
    {Background, kPlain},
    {FocusedBackground, kFocused},
    {HoverBackground, kHover},
    {HoverFocusedBackground, kHoverFocused},
    {DisabledBackground, kDisabled},
    {TextColor, kText},
    {FocusedTextColor, kFocusedText},
    {HoverTextColor, kHoverText},
    {HoverFocusedTextColor, kHoverFocusedText},
    {DisabledTextColor, kDisabledText},
    {FontSize, 18},
    {TextLeft, 10},
    {VerticalTextAlignment, Alignment::Center},
    {IndicatorImage, image::kRemoveMark},
    {IndicatorHotImage, image::kRemoveMarkHot},
};

class IconTextButtonTest : public ToolkitTest {
 protected:
  // The pictures can be loaded only while their package is open, so it is opened before a test
  // creates a button.
  IconTextButtonTest() { LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid); }

  CIconTextButton& AddEntry(PropertyList properties = kEntry, CView& parent = Root()) {
    auto& button = AddControl<CIconTextButton>(parent);
    button.ApplyProperties(properties);
    button.SetEditKind(ValueType::Text);
    button.SetDisplayValue(std::u16string(u"Boot priority"));
    // The callback captures nothing, so the address of the vector travels as a number and is cast
    // back to the same type inside it.
    button.SetUserData(reinterpret_cast<uintptr_t>(&actions));
    button.SetCallback([](uintptr_t user_data, WIDGET_EVENT& event) {
      // A failed ASSERT returns from the lambda, so std::get is not reached with an event of
      // another type, whose data may hold something else.
      ASSERT_EQ(event.type, WidgetEventType::Activated);
      reinterpret_cast<std::vector<uint64_t>*>(user_data)->push_back(std::get<uint64_t>(event.data));
    });
    button.ToggleFocus();
    button.RefreshVisualState();
    return button;
  }

  std::vector<uint64_t> TakeActions() { return std::exchange(actions, {}); }

  static const SkBitmap* Picture(uint16_t id) {
    return CImageCache::GetInstance().GetByResource(kDefaultImagePackageGuid, id);
  }

  std::vector<uint64_t> actions;
};

TEST_F(IconTextButtonTest, BodyAndZoneEachReportTheirAction) {
  // The probe is the parent of the button, so a key that the button does not keep would turn up in
  // the log.
  Probe& page = AddProbe("page", 0);
  CIconTextButton& button = AddEntry(kEntry, *page.GetView());
  focus.SetFocus(button.GetView());
  Start();
  // The button covers x from 100 up to 462, and 462 - 22 = 440 is the first column of the zone,
  // hence the clicks at 439 and 440. Enter is kept but reports nothing, while a direct call of
  // Activate reports the body action.
  const struct {
    std::function<void()> input;
    std::vector<uint64_t> actions;
  } cases[] = {
      {[&] {
         machine.pointer->Click({200, 115});
       },
       {CIconTextButton::kBodyAction}},
      // The zone begins 22 pixels from the right edge.
      {[&] {
         machine.pointer->Click({439, 115});
       },
       {CIconTextButton::kBodyAction}},
      {[&] {
         machine.pointer->Click({440, 115});
       },
       {CIconTextButton::kZoneAction}},
      {[&] { machine.keyboard->Press(sim::Key::Scan(SCAN_F4)); }, {CIconTextButton::kBodyAction}},
      {[&] { machine.keyboard->Press(sim::key::kDelete); }, {CIconTextButton::kZoneAction}},
      {[&] { machine.keyboard->Press(sim::key::kEnter); }, {}},
      {[&] { button.Activate(); }, {CIconTextButton::kBodyAction}},
  };
  for (const auto& [input, expected] : cases) {
    input();
    Settle();
    EXPECT_THAT(TakeActions(), ElementsAreArray(expected));
  }
  // Keys that it knows stop at the button, whether or not anybody hears of them.
  EXPECT_THAT(log, IsEmpty());
  button.SetUserData(kNoUserData);
  machine.keyboard->Press(sim::Key::Scan(SCAN_F4));
  machine.keyboard->Press(sim::key::kDelete);
  EXPECT_THAT(Settle(), IsEmpty());
  machine.keyboard->Press(sim::key::kDown);
  EXPECT_THAT(Settle(), IsEmpty());  // A command, which the probe does not take.

  // The listener is put back first, so that the silence below comes from the disabled state and
  // not from missing user data.
  button.SetUserData(reinterpret_cast<uintptr_t>(&actions));
  button.SetState(WidgetState::Disabled);
  machine.pointer->Click({200, 115});
  machine.pointer->Click({450, 115});
  Settle();
  EXPECT_THAT(TakeActions(), IsEmpty());
}

TEST_F(IconTextButtonTest, EachLookHasItsColours) {
  // The selected look needs a parent that tracks its focus entry: the button takes it when the
  // parent remembers it while the focus itself is gone.
  CView& list = *CView::Create(&Root());
  list.SetBounds(0, 0, 640, 480);
  list.Options().track_focus_entry = true;
  CIconTextButton& button = AddEntry(kEntry, list);
  CView& frame = *button.GetView();
  const CView& title = *button.GetTitle().GetView();
  const CView& text_view = *button.GetContentView();
  Start();
  // The steps build on each other and must keep their order. The focus set in the second is still
  // there when the pointer arrives in the third, and the fourth takes it away under a resting
  // pointer. The selected look reuses the focused background at alpha 0x14, which is 20 of 255,
  // and fades the content view to 100.
  const struct {
    const char* name;
    std::function<void()> enter;
    SkColor frame;
    SkColor title;
    uint8_t text_alpha;
  } cases[] = {
      {"normal", [] {}, kPlain, kText, 255},
      {"focused", [&] { focus.SetFocus(&frame); }, kFocused, kFocusedText, 255},
      {"hovered_focused",
       [&] {
         machine.pointer->MoveTo({300, 115});
       },
       kHoverFocused, kHoverFocusedText, 255},
      {"hovered", [&] { focus.KillFocus(frame); }, kHover, kHoverText, 255},
      {"selected",
       [&] {
         machine.pointer->MoveTo({600, 400});
         list.SetRememberedFocus(&frame);
         list.UpdateFocusEntry();
       },
       SkColorSetA(kFocused, 0x14), kFocusedText, 100},
      {"plain_again",
       [&] {
         list.SetRememberedFocus(nullptr);
         list.UpdateFocusEntry();
       },
       kPlain, kText, 255},
      {"disabled", [&] { button.SetState(WidgetState::Disabled); }, kDisabled, kDisabledText, 255},
  };
  for (const auto& [name, enter, frame_color, title_color, text_alpha] : cases) {
    enter();
    Settle();
    EXPECT_EQ(frame.GetBackgroundColor(), frame_color) << name;
    EXPECT_EQ(title.GetForegroundColor(), title_color) << name;
    EXPECT_EQ(text_view.GetAlpha(), text_alpha) << name;
    machine.screen->SavePng(std::string("icon_text_button_") + name);
  }
}

TEST_F(IconTextButtonTest, MarkShowsUnderThePointerAndLightsUpOverItself) {
  CIconTextButton& button = AddEntry();
  const CView& mark = button.GetIndicatorView();
  // The entry ends at 100 + 362 = 462, so a mark of 10 pixels at 447 leaves 5 free on its right.
  // Down, 100 + (30 - 10) / 2 = 110 centres it.
  EXPECT_EQ(mark.GetRect(), SkIRect::MakeXYWH(447, 110, 10, 10));
  Start();
  // The mark ends at y 120, yet the pointer still lights it at 124 and no longer at 126, so the
  // hot area reaches a little beyond the picture.
  const struct {
    SkIPoint at;
    bool shown;
    uint16_t picture;
  } cases[] = {
      {{200, 115}, true, image::kRemoveMark},    {{450, 115}, true, image::kRemoveMarkHot},
      {{450, 124}, true, image::kRemoveMarkHot}, {{450, 126}, true, image::kRemoveMark},
      {{600, 400}, false, image::kRemoveMark},
  };
  for (const auto& [at, shown, picture] : cases) {
    machine.pointer->MoveTo({at.x(), at.y()});
    Settle();
    redraw.Update();
    const SkColor pixel = redraw.GetScreenBitmap().getColor(452, 111);  // Clear of the cursor.
    // The hot mark is recognised by a red pixel. The entry's own backgrounds have a red part of at
    // most 0x24, so none of them can be mistaken for it.
    EXPECT_EQ(SkColorGetR(pixel) > 0xc0 && SkColorGetG(pixel) < 0x80, shown && picture == image::kRemoveMarkHot)
        << at.x() << "," << at.y();
    EXPECT_EQ(button.IsHot(), picture == image::kRemoveMarkHot && shown);
    // A hidden mark may hold either picture, so the bitmap is compared only while it shows.
    if (shown) EXPECT_EQ(mark.GetBackgroundImage(), Picture(picture));
  }
  machine.pointer->MoveTo({450, 115});
  Settle();
  redraw.Update();
  machine.screen->SavePng("icon_text_button_mark_hot");

  // With only one of the two pictures there is no mark.
  std::vector<PropertyRecord> one_mark(std::begin(kEntry), std::end(kEntry));
  // A later record overrides an earlier one of the same property, so the two appended here replace
  // the hot picture and the top given in kEntry.
  one_mark.push_back({IndicatorHotImage, 0});
  one_mark.push_back({Top, 200});
  CIconTextButton& other = AddEntry(one_mark);
  machine.pointer->MoveTo({450, 215});
  Settle();
  EXPECT_TRUE(other.IsHovered());
  redraw.Update();
  // This is the pixel tested on the first button, 100 lower. The hover colour there shows that the
  // pointer is noticed but no mark is drawn.
  EXPECT_EQ(redraw.GetScreenBitmap().getColor(452, 211), kHover);
}

TEST_F(IconTextButtonTest, TitleFitsAndTheIconGoesBesideIt) {
  // With TextAutoSize the width of 200 is an upper limit: the button shrinks to its text and icon,
  // which the checks of text_width below rely on.
  const auto fitted = [](IconPlace place, int top) {
    return std::vector<PropertyRecord>{{Left, 100},        {Top, top},
                                       {TextAutoSize, 1},  {TextWidth, 200},
                                       {Height, 40},       {IconPlacement, place},
                                       {IconSize, 24},     {IconIndex, image::kFavouriteStar},
                                       {TextColor, kText}, {Background, kPlain}};
  };
  const std::vector<PropertyRecord> left = fitted(IconPlace::Left, 100);
  const std::vector<PropertyRecord> right = fitted(IconPlace::Right, 150);
  CIconTextButton& on_left = AddEntry(left);
  CIconTextButton& on_right = AddEntry(right);
  const CView& title = *on_left.GetTitle().GetView();
  const int text_width = title.GetWidth();
  EXPECT_GT(text_width, 40);
  EXPECT_LT(text_width, 200);
  // The 9 extra pixels are 2 before the first part, 3 between the parts and 4 after the last. With
  // the icon on the left it takes 2 to 26 and the text starts at 29; on the right the text starts
  // at 2 and the icon at text_width + 5.
  EXPECT_EQ(on_left.GetView()->GetWidth(), text_width + 24 + 9);
  EXPECT_EQ(on_left.GetIconView().GetRect(), SkIRect::MakeXYWH(102, 108, 24, 24));
  EXPECT_EQ(on_left.GetContentView()->GetLeft(), 29);
  // Half of the title is taken off half of the button, each rounded by itself: a title 21 high
  // gives 20 - 10 = 10, where (40 - 21) / 2 would give 9.
  EXPECT_EQ(title.GetTop(), 20 - title.GetHeight() / 2);
  EXPECT_EQ(on_right.GetContentView()->GetLeft(), 2);
  EXPECT_EQ(on_right.GetIconView().GetLeft(), text_width + 5);
  redraw.Update();
  machine.screen->SavePng("icon_text_button_icons");

  // A value that has no text empties the title; no value at all leaves it.
  on_left.SetEditKind(ValueType::Date);
  on_left.SetDisplayValue(std::u16string(u"not a date"));
  EXPECT_EQ(on_left.GetTitle().GetText(), u"");
  on_left.SetEditKind(ValueType::Text);
  on_left.SetDisplayValue(std::u16string(u"Fan"));
  on_left.SetDisplayValue({});
  EXPECT_EQ(on_left.GetTitle().GetText(), u"Fan");

  // Without the fitting, the title still shows its text and the mark sits at the right edge, with an icon or without.
  std::vector<PropertyRecord> with_icon(std::begin(kEntry), std::end(kEntry));
  with_icon.push_back({IconPlacement, IconPlace::Left});
  with_icon.push_back({IconIndex, image::kFavouriteStar});
  for (const PropertyList properties : {PropertyList(kEntry), PropertyList(with_icon)}) {
    CIconTextButton& fixed = AddEntry(properties);
    EXPECT_EQ(fixed.GetTitle().GetText(), u"Boot priority");
    EXPECT_EQ(fixed.GetView()->GetWidth(), 362);
    // The same place as on the entry without an icon, so an icon on the left does not push the
    // mark.
    EXPECT_EQ(fixed.GetIndicatorView().GetRect(), SkIRect::MakeXYWH(447, 110, 10, 10));
  }
}

}  // namespace
