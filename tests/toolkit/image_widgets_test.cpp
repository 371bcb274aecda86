/*
 * Checks four picture widgets by the bitmaps their views hold and by pixels read back from the
 * screen. Add creates a widget from a property list, refreshes its look and attaches the recorder,
 * whose Take returns the events reported since the last call. A look is entered either through the
 * simulated pointer and keyboard, followed by Settle, or by calling the widget's handlers
 * directly.
 */
#include "platform/protocols/image_resource.h"
#include "tests/toolkit/event_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/widgets/animated_image.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/image_button.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum Property;

SkIPoint PlaceOf(const CView& view) { return {view.GetLeft(), view.GetTop()}; }

// Each slot gets a different picture, so the bitmap found in a view tells which slot the widget
// chose.
constexpr PropertyRecord kPictured[] = {
    {Left, 100},
    {Top, 100},
    {Width, 96},
    {Height, 32},
    {Focusable, 1},
    {ImageIndex, image::kSwitchOff},
    {FocusedImageIndex, image::kSwitchFocusedOff},
    {HoverImageIndex, image::kSwitchHoverOff},
};

class ImageWidgetsTest : public ToolkitTest {
 protected:
  ImageWidgetsTest() { LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid); }

  template <typename Widget>
  Widget& Add(PropertyList properties = kPictured) {
    auto& widget = AddControl<Widget>(Root());
    widget.ApplyProperties(properties);
    widget.RefreshVisualState();
    widget.ToggleFocus();
    // Attached last, so nothing that the widget may report while it is set up reaches the
    // recorder.
    recorder.Attach(widget);
    return widget;
  }

  // The cache returns the same pointer for the same id, so comparing pointers is enough to tell
  // which picture a view shows.
  static const SkBitmap* Picture(uint16_t id) {
    return CImageCache::GetInstance().GetByResource(kDefaultImagePackageGuid, id);
  }
  static const SkBitmap* Shown(const CView& view) { return view.GetBackgroundImage(); }

  void Save(const std::string& name) {
    redraw.Update();
    SCOPED_TRACE(machine.screen->SavePng(name));
  }

  EventRecorder recorder;
};

TEST_F(ImageWidgetsTest, ImageShowsItsHoverPictureOnlyUnderThePointer) {
  CImage& picture = Add<CImage>();
  AddProbe("elsewhere", 400);
  Start();
  EXPECT_EQ(Shown(picture.GetImageView()), Picture(image::kSwitchOff));
  Save("image_normal");
  machine.pointer->MoveTo({120, 110});
  Settle();
  EXPECT_EQ(Shown(picture.GetHoverView()), Picture(image::kSwitchHoverOff));
  Save("image_hovered");
  machine.pointer->MoveTo({500, 300});
  Settle();
  EXPECT_FALSE(picture.IsHovered());
  // The point (120, 116) on the screen is (20, 16) in a widget placed at (100, 100). The screen is
  // asked because the hover picture has a view of its own, and what matters is that this view no
  // longer covers the normal picture.
  EXPECT_EQ(redraw.GetScreenBitmap().getColor(120, 116), Picture(image::kSwitchOff)->getColor(20, 16));

  constexpr PropertyRecord kBare[] = {{Width, 50}, {Height, 50}, {ImageIndex, image::kSwitchOn}};
  CImage& bare = Add<CImage>(kBare);
  // Red is put there first, so that the white found afterwards must have been set by
  // OnPointerEnter.
  bare.GetHoverView().SetBackgroundColor(SK_ColorRED);
  bare.OnPointerEnter({});
  EXPECT_EQ(bare.GetHoverView().GetBackgroundColor(), SK_ColorWHITE);
  EXPECT_EQ(bare.GetHoverView().GetAlpha(), 0) << "the white is not seen";
  // The properties name no disabled picture, so its index goes straight into the look, before they
  // are applied again and the state changes.
  bare.look.images.disabled.index = image::kSwitchDisabledOn;
  bare.ApplyProperties(kBare);
  bare.OnPointerLeave({});
  bare.SetState(WidgetState::Disabled);
  EXPECT_EQ(Shown(bare.GetImageView()), Picture(image::kSwitchDisabledOn));
}

TEST_F(ImageWidgetsTest, LabelledImageCentresItsWhiteTextUnlessPlaced) {
  constexpr PropertyRecord kCount[] = {{Left, 100},
                                       {Top, 100},
                                       {Width, 96},
                                       {Height, 32},
                                       {TextColor, SK_ColorRED},
                                       {FontSize, 12},
                                       {ImageIndex, image::kSwitchFocusedOff}};
  CLabelledImage& centred = Add<CLabelledImage>(kCount);
  centred.SetDisplayValue(u"12");
  const CView& text = *centred.GetText().GetView();
  // Across, the text is centred in a width 3 pixels short of the widget: (96 - 3) / 2 is 46 and
  // not 48, so a text 14 wide starts at 39. Down, the full height counts.
  EXPECT_EQ(text.GetLeft(), (96 - 3) / 2 - text.GetWidth() / 2);
  EXPECT_EQ(text.GetTop(), 32 / 2 - text.GetHeight() / 2);
  // The properties ask for red, so white shows that the widget does not follow TextColor.
  EXPECT_EQ(text.GetForegroundColor(), SK_ColorWHITE);
  EXPECT_EQ(centred.GetText().font_size, 12);
  Save("labelled_image_normal");
  // With false the value is stored but the visible text stays as it was, so the two checks below
  // differ on purpose.
  centred.SetDisplayValue(u"13", false);
  EXPECT_EQ(centred.GetText().GetText(), u"12");
  EXPECT_EQ(std::get<std::u16string>(centred.GetDisplayValue()), u"13");
  centred.SetState(WidgetState::Hidden);
  EXPECT_FALSE(text.IsVisible());

  // A left of -1 is a real position, one pixel outside the widget, and does not mean that the text
  // is to be centred.
  constexpr PropertyRecord kPlaced[] = {{Width, 96}, {LabelledImageTextLeft, -1}, {LabelledImageTextTop, 10}};
  CLabelledImage& placed = Add<CLabelledImage>(kPlaced);
  placed.SetDisplayValue(u"3");
  EXPECT_EQ(PlaceOf(*placed.GetText().GetView()), SkIPoint::Make(-1, 10));
}

TEST_F(ImageWidgetsTest, ImageButtonPicksItsPictureByStateAndReportsClicks) {
  CImageButton& button = Add<CImageButton>();
  // The focus starts on another control, so the first pictures are those of a button without it,
  // and the hover can be seen alone.
  focus.SetFocus(AddProbe("elsewhere", 400).GetView());
  Start();
  EXPECT_EQ(Shown(button.GetImageView()), Picture(image::kSwitchOff));
  Save("image_button_normal");
  machine.pointer->MoveTo({120, 110});
  Settle();
  EXPECT_EQ(Shown(button.GetImageView()), Picture(image::kSwitchFocusedOff)) << "hover shows the focused picture";
  Save("image_button_hovered");
  machine.pointer->Click({120, 110});
  Settle();
  EXPECT_THAT(recorder.Take(), ElementsAre("9"));
  Save("image_button_hovered_focused");
  machine.pointer->MoveTo({500, 300});
  Settle();
  // The pointer has left, so it is the focus gained by the click that keeps this picture up. It
  // also lets the Enter below reach the button.
  EXPECT_EQ(Shown(button.GetImageView()), Picture(image::kSwitchFocusedOff));
  Save("image_button_focused");
  machine.keyboard->Press(sim::key::kEnter);
  Settle();
  EXPECT_THAT(recorder.Take(), ElementsAre("9"));

  button.SetState(WidgetState::Disabled);
  EXPECT_EQ(Shown(button.GetImageView()), Picture(image::kSwitchOff));
  Save("image_button_disabled");
  // The view still holds the normal bitmap, so the greying can be seen only in the pixels on the
  // screen.
  EXPECT_NE(redraw.GetScreenBitmap().getColor(120, 116), Picture(image::kSwitchOff)->getColor(20, 16)) << "greyed";
  machine.pointer->Click({120, 110});
  Settle();
  EXPECT_THAT(recorder.Take(), IsEmpty());
  // The state goes back to normal first, so that the silence below comes from the missing
  // focusable option alone.
  button.SetState(WidgetState::Normal);
  button.GetView()->Options().focusable = false;
  button.OnClick({});
  EXPECT_THAT(recorder.Take(), IsEmpty());

  // Under the pointer the button above showed its focused picture, but that depends on a hover
  // picture being set. Here the focused one alone changes nothing.
  constexpr PropertyRecord kNoHover[] = {{ImageIndex, image::kSwitchOn}, {FocusedImageIndex, image::kSwitchFocusedOn}};
  CImageButton& plain = Add<CImageButton>(kNoHover);
  plain.OnPointerEnter({});
  EXPECT_EQ(Shown(plain.GetImageView()), Picture(image::kSwitchOn)) << "no hover picture, no change";
}

// The second index scheme: the hover slot at rest, the hover+focused slot under the pointer, and with the focus the
// focused slot laid over the hover slot.
TEST_F(ImageWidgetsTest, ImageButtonWithOnePackagePicksTheOtherSlots) {
  constexpr PropertyRecord kSlots[] = {{Left, 100},
                                       {Top, 100},
                                       {Width, 96},
                                       {Height, 32},
                                       {ImageIndex, image::kSwitchOff},
                                       {FocusedImageIndex, image::kSwitchFocusedOff},
                                       {HoverImageIndex, image::kSwitchHoverOff},
                                       {HoverFocusedImageIndex, image::kSwitchHoverFocusedOff}};
  CImageButton& button = Add<CImageButton>(kSlots);
  // Add has already chosen a picture by the first scheme, so the first case below refreshes the
  // look before anything is compared.
  button.single_package = true;
  // If both pictures had the same colour at this point, the focused case could not tell the upper
  // picture from the one beneath.
  ASSERT_NE(Picture(image::kSwitchHoverOff)->getColor(20, 16), Picture(image::kSwitchFocusedOff)->getColor(20, 16));
  // The column image is what the image view holds and seen is what ends up on top; they differ
  // only with the focus. The steps add up: the pointer enters while the button still has the
  // focus, and the picture for the pointer then wins.
  const struct {
    const char* look;
    std::function<void()> enter;
    uint16_t image;
    uint16_t seen;  // On top.
  } cases[] = {
      {"plain", [&] { button.RefreshVisualState(); }, image::kSwitchHoverOff, image::kSwitchHoverOff},
      {"focused", [&] { button.OnFocusIn(); }, image::kSwitchHoverOff, image::kSwitchFocusedOff},
      {"hovered", [&] { button.OnPointerEnter({}); }, image::kSwitchHoverFocusedOff, image::kSwitchHoverFocusedOff},
      {"focus gone",
       [&] {
         button.OnPointerLeave({});
         button.OnFocusOut();
       },
       image::kSwitchHoverOff, image::kSwitchHoverOff},
  };
  for (const auto& [look, enter, image, seen] : cases) {
    enter();
    redraw.Update();
    EXPECT_EQ(Shown(button.GetImageView()), Picture(image)) << look;
    EXPECT_EQ(redraw.GetScreenBitmap().getColor(120, 116), Picture(seen)->getColor(20, 16)) << look;
  }
}

TEST_F(ImageWidgetsTest, SlideBringsTheNewPictureInFromTheRight) {
  constexpr PropertyRecord kSlide[] = {{Left, 100}, {Width, 200}, {Height, 40}, {ImageIndex, image::kSwitchOff}};
  auto& picture = Add<CAnimatedImage>(kSlide);
  CView& a = picture.GetViewA();
  CView& b = picture.GetViewB();
  Start();
  // The new picture goes into view a and the one shown so far moves to b, so both are at hand for
  // the transition.
  picture.SetImage(image::kSwitchOn);
  EXPECT_EQ(Shown(a), Picture(image::kSwitchOn));
  EXPECT_EQ(Shown(b), Picture(image::kSwitchOff));
  picture.StartTransition();
  Settle(200ms);
  // Half of the way after 200 ms: a comes from 200 towards 0 while b fades from 255. The
  // tolerances leave room for the moment of the last step.
  EXPECT_NEAR(a.GetLeft(), 100, 10);
  EXPECT_NEAR(b.GetAlpha(), 128, 13);
  Save("animated_image_sliding");

  picture.StartTransition();
  EXPECT_EQ(a.GetLeft(), 0) << "the first ended at its rest before the second began";
  Settle(20ms);
  // Close to the full width of 200 again, so the second slide began from the right edge and did
  // not carry on from the first.
  EXPECT_GT(a.GetLeft(), 150);
  Settle(500ms);
  EXPECT_FALSE(picture.IsRunning());
  EXPECT_EQ(a.GetLeft(), 0);
  EXPECT_EQ(b.GetAlpha(), 0);

  picture.wipe = true;
  picture.StartTransition();
  Settle(100ms);
  // With wipe the new picture grows in width instead of moving: a quarter of the time gives 50 of
  // its 200 pixels, and b is not seen meanwhile.
  EXPECT_NEAR(a.GetWidth(), 50, 12);
  EXPECT_EQ(b.GetAlpha(), 0);
  Settle(500ms);
  EXPECT_EQ(a.GetWidth(), 200);

  // The same setting silences CImageButton in the test further up.
  picture.GetView()->Options().focusable = false;
  picture.OnClick({});
  EXPECT_THAT(recorder.Take(), ElementsAre("9")) << "the picture speaks without the focus";
}

}  // namespace
