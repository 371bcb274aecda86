/*
 * Checks the panel that frames the on-screen keyboard, using a fake keyboard published through
 * gRecordedHost. The panel asks the fake for its place, size and pixels in UpdateLayout, and tells
 * it a new place once the frame has been dragged. The first test compares the frame and single
 * screen pixels after changes to the fake, the second drags with the simulated pointer.
 */
#include "toolkit/widgets/redirect_panel.h"

#include "tests/toolkit/recorded_host.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

constexpr SkColor kKeyColor = 0xff3060a0;
constexpr SkColor kFrameColor = 0xfff08040;

// A keyboard that draws itself in one colour and notes where it is told it lies.
struct FakeKeyboard : ONSCREEN_KEYBOARD_PROTOCOL {
  // The base is value-initialised, so the protocol's entries that are not set here are null and
  // must not be called.
  FakeKeyboard() : ONSCREEN_KEYBOARD_PROTOCOL{} {
    GetSize = &TellSize;
    GetPosition = &TellPlace;
    SetPosition = &Note;
    CopyPixels = &Draw;
  }

  SkIPoint place{};
  SkISize size{};
  std::vector<SkIPoint> told;

 private:
  // The cast holds because these functions are installed only by the constructor above, so self is
  // the base of a FakeKeyboard.
  static FakeKeyboard& Of(Self* self) { return *static_cast<FakeKeyboard*>(self); }
  static EFI_STATUS EFIAPI TellSize(Self* self, UINT32* width, UINT32* height) {
    *width = Of(self).size.width();
    *height = Of(self).size.height();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI TellPlace(Self* self, UINTN, UINT32* x, UINT32* y) {
    *x = Of(self).place.x();
    *y = Of(self).place.y();
    return EFI_SUCCESS;
  }
  // The row comes before the column in this call, and told stores them as x, y.
  static EFI_STATUS EFIAPI Note(Self* self, UINTN, UINT32 top, UINT32 left) {
    Of(self).told.push_back(SkIPoint::Make(static_cast<int>(left), static_cast<int>(top)));
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Draw(Self* self, UINT32** buffer) {
    // Fills width times height pixels, so the caller's buffer must have been made for the size
    // that TellSize reports.
    std::fill_n(*buffer, Of(self).size.width() * Of(self).size.height(), kKeyColor);
    return EFI_SUCCESS;
  }
};

class RedirectPanelTest : public ToolkitTest {
 protected:
  RedirectPanelTest() { gRecordedHost.keyboard = &keyboard; }

  // Place and size are set first, because UpdateLayout reads them from the fake.
  CRedirectPanel& AddPanel(SkIPoint place, SkISize size) {
    keyboard.place = place;
    keyboard.size = size;
    auto& panel = AddControl<CRedirectPanel>(Root());
    CRedirectPanel::UpdateLayout(true);
    return panel;
  }

  // Pending drawing has to be brought to the screen bitmap before a pixel of it means anything.
  SkColor PixelAt(int x, int y) {
    redraw.Update();
    return redraw.GetScreenBitmap().getColor(x, y);
  }

  FakeKeyboard keyboard;
};

TEST_F(RedirectPanelTest, FrameSitsAroundTheKeyboardsPicture) {
  CRedirectPanel& panel = AddPanel({212, 500}, {600, 200});
  EXPECT_EQ(panel.GetBarHeight(), 40);
  // Two pixels of frame at the sides and below, and the bar of 40 above: 212 - 2 = 210, 500 - 40 =
  // 460, 600 + 4 = 604 and 40 + 200 + 2 = 242.
  EXPECT_EQ(panel.GetView()->GetRect(), SkIRect::MakeXYWH(210, 460, 604, 242));

  keyboard.size = {600, 0};
  CRedirectPanel::UpdateLayout(false);
  EXPECT_EQ(panel.GetBarHeight(), 40);

  // A keyboard that reports a size no screen has is not followed.
  keyboard.size = {INT32_MAX, 0};
  CRedirectPanel::UpdateLayout(true);
  EXPECT_EQ(panel.GetView()->GetRect(), SkIRect::MakeXYWH(210, 460, 604, 42));

  keyboard.size = {300, 100};
  keyboard.place = {100, 300};
  const std::vector<uint32_t> drawn(300 * 100, SK_ColorWHITE);
  // Pixels handed in are shown in place of the keyboard's own, hence white at first. The update
  // without pixels that follows brings the keyboard's colour.
  CRedirectPanel::UpdateLayout(false, drawn);
  EXPECT_EQ(panel.GetBarHeight(), 20);
  EXPECT_EQ(panel.GetView()->GetRect(), SkIRect::MakeXYWH(98, 280, 304, 122));
  EXPECT_EQ(PixelAt(101, 301), SK_ColorWHITE);
  CRedirectPanel::UpdateLayout(true);
  EXPECT_EQ(PixelAt(101, 301), kKeyColor);
  EXPECT_EQ(PixelAt(399, 399), kKeyColor);
  // The bar covers y 280 to 299, directly above the picture.
  EXPECT_EQ(PixelAt(250, 290), kFrameColor);
  machine.screen->SavePng("redirect_panel");

  // Without a keyboard the panel has nothing to cover, but keeps its picture.
  const SkBitmap* picture = panel.GetContentView()->GetBackgroundImage();
  gRecordedHost.keyboard = nullptr;
  CRedirectPanel::UpdateLayout(true);
  // Place and size count as zero while the bar keeps its 20 pixels, which gives -2, 0 - 20, 0 + 4
  // and 20 + 2.
  EXPECT_EQ(panel.GetView()->GetRect(), SkIRect::MakeXYWH(-2, -20, 4, 22));
  EXPECT_EQ(panel.GetContentView()->GetBackgroundImage(), picture);
}

TEST_F(RedirectPanelTest, OnlyTheFrameDragsAndTheReleaseKeepsThePanelOnTheScreen) {
  const CRedirectPanel& panel = AddPanel({100, 300}, {300, 100});
  const CView& view = *panel.GetView();
  Start();

  machine.pointer->Drag({250, 350}, {150, 350});  // On the picture.
  Settle();
  EXPECT_EQ(view.GetRect(), SkIRect::MakeXYWH(98, 280, 304, 122));
  EXPECT_FALSE(CRedirectPanel::IsHeld());

  machine.pointer->MoveTo({250, 290});  // On the band above it.
  Settle();
  machine.pointer->Press();
  Settle();
  EXPECT_TRUE(CRedirectPanel::IsHeld());
  // From the press at (250, 290) the pointer goes 160 to the left and 40 up, which takes the panel
  // past the left edge of the screen.
  for (int x = 230; x >= 90; x -= 20) {
    machine.pointer->MoveTo({x, 250});
    Settle();
  }
  ASSERT_LT(view.GetLeft(), 0);
  machine.pointer->Release();
  Settle();
  EXPECT_FALSE(CRedirectPanel::IsHeld());
  // Only the side that left the screen is corrected: the top stays at 280 - 40 = 240.
  EXPECT_EQ(view.GetLeft(), 0);
  EXPECT_EQ(view.GetTop(), 240);
  ASSERT_FALSE(keyboard.told.empty());
  // The keyboard is told the place of its picture, not of the frame: 0 + 2 and 240 + 20.
  EXPECT_EQ(keyboard.told.back(), SkIPoint::Make(2, 260));
}

}  // namespace
