/*
 * Checks what the redraw code puts on the simulated screen and how much of it is copied there. The
 * fixture offers three pictures to compare byte by byte: the screen after a normal update, the
 * screen after all caches were dropped, and a bitmap painted separately from the view tree. A
 * normal update may skip work, so most of the tests change views and then compare its result with
 * known colours or with one of the fuller paintings.
 */
#include <random>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PaintingTest : public ToolkitTest {
 protected:
  // Reading also forgets the transfers, so the next call reports just what was copied since. Tests
  // call it once beforehand to drop the copies of their setup.
  std::vector<sim::Area> TakeCopies() {
    std::vector<sim::Area> areas;
    for (const auto& transfer : machine.screen->Transfers()) areas.push_back(transfer.area);
    machine.screen->ForgetTransfers();
    return areas;
  }

  Buffer Shown() {
    redraw.Update();
    const auto pixels = machine.screen->Pixels();
    const auto* first = reinterpret_cast<const uint8_t*>(pixels.data());
    return {first, first + pixels.size_bytes()};
  }

  Buffer FullRepaint() {
    // Dropping the caches and setting the screen view again forces everything to be drawn anew, so
    // call Shown() first when the result of the partial updates is wanted.
    Screen().ReleaseCaches();
    redraw.SetScreenView(Screen());
    return Shown();
  }

  // Every view drawn, hidden or not, in a bitmap of its own.
  static Buffer PaintedWhole() {
    SkBitmap bitmap;
    bitmap.allocN32Pixels(Screen().GetWidth(), Screen().GetHeight());
    Screen().RenderToCache();
    Screen().Paint(bitmap, bitmap.bounds());
    const auto* first = static_cast<const uint8_t*>(bitmap.getPixels());
    return {first, first + bitmap.getSize()};
  }
};

TEST_F(PaintingTest, OnlyWhatChangedIsCopied) {
  AddProbe("a", 0);
  machine.pointer->MoveTo({50, 50});
  Start();
  TakeCopies();
  Settle(2s);
  EXPECT_THAT(TakeCopies(), IsEmpty());

  machine.pointer->MoveTo({300, 200});
  Settle();
  // The pointer is an 8 x 8 square that moves across first and then down. Its old place, the
  // corner at {300, 50} and its new place are copied, and nothing else.
  EXPECT_THAT(TakeCopies(), ElementsAre(sim::Area{50, 50, 8, 8}, sim::Area{300, 50, 8, 8}, sim::Area{300, 200, 8, 8}));
  // 8 x 8 = 64 white pixels mean that one pointer is visible and no copy was left at the corner.
  EXPECT_EQ(machine.screen->Count(0xffffff), 64u);
  EXPECT_EQ(machine.screen->ColorAt(50, 50), 0x0000ffu);
}

// A page hidden and shown again is not drawn anew, row by row; a row that changed while it was hidden shows as it is.
TEST_F(PaintingTest, AHiddenViewKeepsThePicturesOfItsChildren) {
  CView& page = AddBox(Root(), SkIRect::MakeXYWH(100, 100, 200, 100), SK_ColorBLUE);
  CView& kept = AddBox(page, SkIRect::MakeXYWH(10, 10, 40, 40), SK_ColorRED);
  CView& changed = AddBox(page, SkIRect::MakeXYWH(100, 10, 40, 40), SK_ColorRED);
  Start();
  Shown();
  page.SetVisible(false);
  Shown();
  EXPECT_EQ(machine.screen->ColorAt(120, 120), machine.screen->ColorAt(10, 10));
  changed.SetBackgroundColor(SK_ColorGREEN);
  Shown();
  // The hidden page was redrawn around, yet the picture of its unchanged child must have survived.
  EXPECT_FALSE(kept.NeedsRender());

  page.SetVisible(true);
  Shown();
  EXPECT_EQ(machine.screen->ColorAt(120, 120), 0xff0000u);
  EXPECT_EQ(machine.screen->ColorAt(210, 120), 0x00ff00u);
}

TEST_F(PaintingTest, TooManyAreasBecomeTheWholeScreen) {
  std::vector<CView*> boxes;
  for (int i = 0; i < 41; ++i) boxes.push_back(&AddBox(Root(), SkIRect::MakeXYWH(i * 10, 50, 10, 10), SK_ColorRED));
  // The boxes touch, but their areas still count singly: 40 are copied one by one, while 41 are
  // replaced by a single copy.
  for (const size_t count : {40, 41}) {
    redraw.Update();
    TakeCopies();
    for (size_t i = 0; i < count; ++i) boxes[i]->MarkDirty();
    redraw.Update();
    EXPECT_EQ(TakeCopies().size(), count == 40 ? 40u : 1u);
  }
}

TEST_F(PaintingTest, NestedSubtreePicturesLookLikeTheirViews) {
  Screen().SetBackgroundColor(SK_ColorBLACK);
  CView& outer = AddBox(Root(), SkIRect::MakeXYWH(100, 100, 200, 200), SK_ColorTRANSPARENT);
  CView& inner = AddBox(outer, SkIRect::MakeXYWH(20, 20, 100, 100), SK_ColorTRANSPARENT);
  AddBox(inner, SkIRect::MakeXYWH(10, 10, 30, 30), SK_ColorRED);
  outer.SetAlpha(128);
  inner.SetAlpha(128);
  for (const bool caching : {false, true}) {
    outer.SetSubtreeCaching(caching);
    inner.SetSubtreeCaching(caching);
    redraw.Update();
    // The box lies at 100 + 20 + 10 = 130 in both directions. Two alphas of 128 multiply to 255 x
    // 128/255 x 128/255, about 64 or 0x40 of red, and this must come out the same whether the
    // subtrees are cached or not.
    EXPECT_EQ(machine.screen->Count(0x400000, {130, 130, 30, 30}), 900u) << caching;
  }
}

TEST_F(PaintingTest, FrostBlursWhatLiesUnderItOnceAndLeavesNoTrace) {
  // The red is 0xd2 = 210, which 21 divides evenly: ten red pixels of 21 give 210 x 10 / 21 = 100
  // = 0x64.
  AddBox(Root(), SkIRect::MakeXYWH(0, 0, 100, 480), 0xffd20000);
  Screen().SetBackgroundColor(SK_ColorBLACK);
  const Buffer plain = Shown();
  CView& dialog = AddBox(Root(), SkIRect::MakeXYWH(300, 200, 50, 50), SK_ColorGREEN);
  dialog.SetFrostedBackground(true);
  redraw.Update();
  // The second update would blur an already blurred picture if the frost were taken from the
  // screen, and the colour checked below would differ.
  dialog.SetLeft(310);
  redraw.Update();
  EXPECT_EQ(machine.screen->ColorAt(100, 300), 0x640000u);  // Ten of the 21 pixels are red.
  EXPECT_EQ(machine.screen->Count(0x00ff00), 2500u);
  Root().RemoveChild(dialog);
  EXPECT_TRUE(Shown() == plain);
}

// An area that an opaque picture covers is painted from that view on. What lies above it stays, and so does all that
// it cannot be sure to hide.
TEST_F(PaintingTest, WhatAnOpaqueViewCoversIsPaintedFromItOn) {
  // The first variant leaves the cover opaque and plain. Each of the others changes one thing
  // about the cover or its holder that could let something beneath show through or cut the cover
  // short.
  const std::function<void(CView & holder, CView & cover)> variants[] = {
      [](CView&, CView&) {},
      [](CView&, CView& cover) { cover.SetAlpha(128); },
      [](CView&, CView& cover) { cover.SetRotation(30); },
      [](CView&, CView& cover) { cover.SetBackgroundColor(0xf000ff00); },
      [](CView&, CView& cover) { cover.SetColorMatrixEnabled(true); },
      [](CView&, CView& cover) { cover.SetVisible(false); },
      [](CView& holder, CView&) { holder.SetClipChildren(true); },
      [](CView& holder, CView&) { holder.SetAlpha(200); },
      [](CView& holder, CView&) { holder.SetRotation(10); },
      [](CView& holder, CView&) { holder.SetSubtreeCaching(true); },
  };
  for (size_t variant = 0; variant < std::size(variants); ++variant) {
    std::vector<Ref<CView>> added = {&AddBox(Root(), SkIRect::MakeXYWH(0, 0, 400, 300), SK_ColorRED)};
    CView& holder = *added.emplace_back(&AddBox(Root(), SkIRect::MakeXYWH(40, 40, 200, 150), SK_ColorTRANSPARENT));
    // On the screen the cover spans 20 to 320 across and 20 to 240 down, further than its holder
    // on all sides, so clipping by the holder uncovers the red box.
    CView& cover = AddBox(holder, SkIRect::MakeXYWH(-20, -20, 300, 220), SK_ColorGREEN);
    AddBox(cover, SkIRect::MakeXYWH(10, 10, 50, 50), 0x800000ff);
    AddBox(cover, SkIRect::MakeXYWH(250, 150, 100, 100), SK_ColorYELLOW);  // Beyond its parent.
    added.emplace_back(&AddBox(Root(), SkIRect::MakeXYWH(100, 100, 60, 60), 0x80ffffff));
    variants[variant](holder, cover);
    Shown();
    // Inside the cover, across its edge, under the later box, and over its child that reaches out.
    for (const SkIRect area : {SkIRect::MakeXYWH(60, 60, 40, 40), SkIRect::MakeXYWH(0, 30, 60, 60),
                               SkIRect::MakeXYWH(90, 90, 80, 80), SkIRect::MakeXYWH(280, 180, 30, 30)}) {
      // A transparent box changes no colour, but it makes exactly this area dirty. The Shown()
      // before it has already painted the rest.
      added.emplace_back(&AddBox(Root(), area, SK_ColorTRANSPARENT))->MarkDirty();
    }
    ASSERT_TRUE(Shown() == PaintedWhole()) << "variant " << variant;
    for (const Ref<CView>& view : added) Root().RemoveChild(*view);
  }
}

TEST_F(PaintingTest, AClearPictureShowsWhatItsColourFilterGivesIt) {
  CView& clear = AddBox(Root(), SkIRect::MakeXYWH(100, 100, 20, 10), SK_ColorTRANSPARENT);
  Shown();
  CView::ColorMatrix red{};
  // With all other entries zero, the filter gives opaque red whatever goes in, so a view cannot be
  // skipped merely because its own picture is clear.
  red[4] = red[19] = 255;  // The offsets of red and of alpha.
  clear.SetColorMatrix(red);
  clear.SetColorMatrixEnabled(true);
  Shown();
  EXPECT_EQ(machine.screen->Count(0xff0000), 200u);
}

TEST_F(PaintingTest, AnySeriesOfChangesEndsLikeAFullRepaint) {
  // The fixed seed repeats the same series in each run, so a failing round can be reached again.
  std::mt19937 random(1);
  const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  // Setting this bit keeps the alpha at 0x40 or more, so no view is given a wholly clear colour.
  const auto color = [&] { return static_cast<SkColor>(random()) | 0x40000000; };
  const auto add_to = [&](CView& parent) {
    return &AddBox(parent, SkIRect::MakeXYWH(between(-40, 200), between(-40, 150), between(1, 250), between(1, 200)),
                   color());
  };
  // Removing a view also ends its descendants, and weak handles to those turn null.
  std::vector<Weak<CView>> views;
  const std::function<void(CView&)> changes[] = {
      [&](CView& view) { views.emplace_back(add_to(view)); },
      [&](CView& view) { views.emplace_back(add_to(view)); },
      [&](CView& view) { view.GetParent()->RemoveChild(view); },
      [&](CView& view) { view.SetLeft(between(-300, 700)); },
      [&](CView& view) { view.SetLeft(between(0, 100)); },
      [&](CView& view) { view.SetTop(between(-100, 200)); },
      [&](CView& view) { view.SetWidth(between(0, 400)); },
      [&](CView& view) { view.SetHeight(between(0, 300)); },
      [&](CView& view) { view.SetVisible(between(0, 3) != 0); },
      [&](CView& view) { view.SetAlpha(between(100, 255)); },
      [&](CView& view) { view.SetRotation(between(0, 1) * between(0, 359)); },
      [&](CView& view) { view.SetPivotX(between(0, 100)); },
      [&](CView& view) { view.SetBackgroundColor(color()); },
      [&](CView& view) { view.SetClipChildren(!view.ClipsChildren()); },
      [&](CView& view) { view.SetSubtreeCaching(between(0, 1)); },
      [&](CView& view) { view.SetHorizontalAlignment(static_cast<Alignment>(between(0, 3))); },
      [&](CView& view) { view.BringToFront(); },
      [&](CView& view) { view.SendToBack(); },
  };
  for (int round = 0; round < 300; ++round) {
    for (int step = 0; step < 6; ++step) {
      // Dead handles go first and the list is then topped up, so it is not empty when an index is
      // drawn and the chosen view exists.
      std::erase(views, nullptr);
      if (views.size() < 8) views.emplace_back(add_to(Root()));
      changes[random() % std::size(changes)](*views[random() % views.size()]);
      // Updating after about half of the steps tests both single changes and several that pile up
      // before one painting.
      if (between(0, 1)) redraw.Update();
    }
    const Buffer shown = Shown();
    ASSERT_TRUE(shown == FullRepaint()) << "round " << round;
  }
}

TEST_F(PaintingTest, AlignmentAndAutomaticSizeFollowChanges) {
  CView& frame = AddBox(Root(), SkIRect::MakeXYWH(500, 0, 10, 10), SK_ColorRED);
  frame.Options().auto_width = frame.Options().keep_inside_clip_ancestor = true;
  CView& centred = AddBox(frame, SkIRect::MakeWH(20, 10), SK_ColorRED);
  centred.SetHorizontalAlignment(Alignment::Center);
  AddBox(frame, SkIRect::MakeWH(200, 10), SK_ColorRED);
  // The frame takes the width of its widest child, 200. From x = 500 it would end at 700, so it is
  // moved left to 440 to end at 640.
  EXPECT_EQ(frame.GetRect(), SkIRect::MakeXYWH(440, 0, 200, 10));
  // The centred child was added before the wide one and must follow the new width: 440 + (200 -
  // 20) / 2 = 530.
  EXPECT_EQ(centred.GetAbsoluteX(), 530);
}

}  // namespace
