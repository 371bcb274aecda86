/*
 * Checks the helper that scrolls a content view inside a smaller frame: the thumb it computes and
 * draws, dragging by content or by thumb, coasting, limits and the commands it lets through. The
 * content's top runs from 0 down to the helper's height minus the content's height, and most
 * checks compare it with those ends. Input comes from the simulated pointer, with longer settling
 * times where the content still moves after the release.
 */
#include "toolkit/containers/scroll_helper.h"

#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/widgets/widget_events.h"

namespace {

using testing::ElementsAre;

struct Container : CControl {
  using CControl::CControl;
  // Keeps what the helper lets through; nothing goes further up.
  void OnCommand(uint32_t code) override { commands.push_back(code); }
  std::vector<uint32_t> commands;
};

// A helper of 200 by 200 at (100, 100), showing a content view of the given height.
class ScrollHelperTest : public ToolkitTest {
 protected:
  // The helper fills its owner, and the content is attached once it has its size. The owner is
  // kept in container, so a test can read its commands or remove the whole set.
  CScrollHelper& AddHelper(int content_height, AxisMode axes = AxisMode::Vertical) {
    auto& owner = AddControl<Container>(Root());
    owner.GetView()->SetBounds(100, 100, 200, 200);
    container = &owner;
    auto& helper = CScrollHelper::Create(*owner.GetView(), axes);
    helper.GetView()->SetBounds(0, 0, 200, 200);
    CView& content = AddBox(*helper.GetView(), SkIRect::MakeWH(200, content_height), 0xff203040);
    helper.AttachContent(content);
    return helper;
  }

  SkColor PixelAt(int x, int y) {
    Settle();
    return redraw.GetScreenBitmap().getColor(x, y);
  }

  Container* container = nullptr;
};

TEST_F(ScrollHelperTest, ThumbShowsWhatPartOfTheContentIsInView) {
  const struct {
    int content_height;
    int content_top;
    // Empty when all of the content fits. Otherwise the length is 200 less the hidden part's share
    // in whole pixels: for 300 that is 200 - 100 * 200 / 300 = 200 - 66 = 134. The top follows the
    // same way, so a content top of -100 gives 66.
    std::optional<SkIRect> thumb;
  } cases[] = {
      {200, 0, std::nullopt},
      {210, 0, SkIRect::MakeXYWH(190, 0, 3, 191)},  // 200 - 10 * 200 / 210
      {400, 0, SkIRect::MakeXYWH(190, 0, 3, 100)},
      {400, -100, SkIRect::MakeXYWH(190, 50, 3, 100)},
      {400, -200, SkIRect::MakeXYWH(190, 100, 3, 100)},
      {300, -100, SkIRect::MakeXYWH(190, 66, 3, 134)},
      {400, -300, SkIRect::MakeXYWH(190, 100, 3, 100)},  // Held at the bottom.
      {40000, 0, SkIRect::MakeXYWH(190, 0, 3, 1)},
  };
  for (const auto& [content_height, content_top, thumb] : cases) {
    CScrollHelper& helper = AddHelper(content_height);
    helper.GetContent()->SetTop(content_top);
    EXPECT_EQ(helper.ThumbRect(), thumb) << content_height << " " << content_top;
    // Takes the helper away with its owner, so the next case starts without it.
    Root().RemoveChild(*container->GetView());
  }
  // Content larger than the helper gets no thumb when both axes scroll.
  EXPECT_EQ(AddHelper(400, AxisMode::Both).ThumbRect(), std::nullopt);
}

TEST_F(ScrollHelperTest, ThumbIsDrawnAndFollowsTheContent) {
  CScrollHelper& helper = AddHelper(400);
  Start();
  // On the screen the thumb covers x 290 to 292 and, at half the helper's height, y 100 to 199.
  // Scrolled to the end it covers y 200 to 299, so the two sampled points swap.
  EXPECT_EQ(PixelAt(291, 150), SK_ColorWHITE);
  EXPECT_NE(PixelAt(291, 250), SK_ColorWHITE);
  helper.GetContent()->SetTop(-200);
  EXPECT_NE(PixelAt(291, 150), SK_ColorWHITE);
  EXPECT_EQ(PixelAt(291, 250), SK_ColorWHITE);
  EXPECT_EQ(PixelAt(285, 250), 0xff203040);
}

TEST_F(ScrollHelperTest, PressOnTheThumbDragsTheContentLikeAScrollBar) {
  // Content of 800 gives a thumb of 50 pixels, y 100 to 149, so a press at 120 is within its
  // height and only x decides.
  CScrollHelper& helper = AddHelper(800);
  Start();
  for (const auto& [x, on_thumb] : {std::pair{292, true}, {294, false}, {290, false}, {291, true}}) {
    machine.pointer->MoveTo({x, 120});
    machine.pointer->Press();
    Settle();
    EXPECT_EQ(helper.Scroller().drag.scaled_vertical_drag, on_thumb) << x;
    machine.pointer->Release();
    Settle();
  }
  machine.pointer->MoveTo({291, 120});
  machine.pointer->Press();
  Settle();
  machine.pointer->MoveTo({291, 140});
  Settle();
  machine.pointer->Release();
  Settle(1s);
  // The pointer went 20 down and the content went up, as with a scroll bar; a drag on the content
  // itself follows the pointer.
  EXPECT_LT(helper.GetContent()->GetTop(), -20);  // Further than the pointer went.
}

TEST_F(ScrollHelperTest, DragAndFlingStayWithinTheContent) {
  // One pixel to spare is a limit like any other.
  Start();
  // The limits are 200 - 201 = -1 and 200 - 600 = -400.
  for (const int height : {201, 600}) {
    CScrollHelper& helper = AddHelper(height);
    CView& content = *helper.GetContent();
    // Repeated so that the content arrives at its limit and is pushed against it further.
    for (int i = 0; i < 3; ++i) {
      machine.pointer->Drag({150, 250}, {150, 50});
      Settle(2s);
    }
    EXPECT_EQ(content.GetTop(), 200 - height);
    for (int i = 0; i < 2; ++i) {
      machine.pointer->Drag({150, 110}, {150, 450});
      Settle(2s);
    }
    EXPECT_EQ(content.GetTop(), 0);
    Root().RemoveChild(*container->GetView());
  }
}

TEST_F(ScrollHelperTest, FlingCoastsAfterTheRelease) {
  CScrollHelper& helper = AddHelper(3000);
  CView& content = *helper.GetContent();
  Start();
  machine.pointer->MoveTo({150, 280});
  machine.pointer->Press();
  Settle();
  // Moved in steps with settling in between, so the pointer is still in motion when it is
  // released.
  for (int y = 270; y >= 200; y -= 10) {
    machine.pointer->MoveTo({150, y});
    Settle();
  }
  machine.pointer->Release();
  Settle();
  // Read directly after the release, so whatever is added during the next two seconds is coasting.
  // It must be more than 20 pixels and stop by 200 - 3000 = -2800.
  const int released = content.GetTop();
  Settle(2s);
  EXPECT_LT(content.GetTop(), released - 20);
  EXPECT_GE(content.GetTop(), -2800);
}

TEST_F(ScrollHelperTest, ShrinkingContentComesBackIntoView) {
  CScrollHelper& helper = AddHelper(600);
  CView& content = *helper.GetContent();
  // This is the lower limit for a height of 600. At 300 the limit becomes 200 - 300 = -100, and
  // content of 100 is shorter than the helper and goes back to 0.
  content.SetTop(-400);
  Start();
  content.SetHeight(300);
  Settle();
  EXPECT_EQ(content.GetTop(), -100);
  content.SetHeight(100);
  Settle();
  EXPECT_EQ(content.GetTop(), 0);
}

TEST_F(ScrollHelperTest, PassesNavigationOnAndDropsTheRest) {
  CScrollHelper& helper = AddHelper(400);
  // Sent from the content upwards. Repainting and the pointer's entry stop at the helper, and the
  // other five reach the owner in the order sent.
  for (const uint32_t code : {command::kApplyOrder, command::kDown, command::kTab, command::kFocusIn, command::kRepaint,
                              command::kPointerEnter, command::kEnd}) {
    helper.GetContent()->BubbleCommand(code);
  }
  EXPECT_THAT(container->commands,
              ElementsAre(command::kApplyOrder, command::kDown, command::kTab, command::kFocusIn, command::kEnd));
}

}  // namespace
