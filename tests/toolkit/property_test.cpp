/*
 * Feeds lists of property records to one widget and checks where the values arrive: in the view,
 * in the widget's own fields or in its look. Colours and pictures are kept per state in the look,
 * and the checks then follow which of them reaches the view. Lists go either straight from a
 * constant table or through the fixture, which holds the current list until another one replaces
 * it.
 */
#include "platform/protocols/image_resource.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/widgets/widget.h"

namespace {

using enum Property;
using testing::ElementsAre;
using testing::FieldsAre;

// AsFlag() is used as a template argument here, so it must be a constant expression. If it isn't,
// the concept is false and compilation goes on.
template <Property id, auto value>
concept FitsConstantTable = requires { typename std::bool_constant<PropertyRecord(id, value).AsFlag()>; };

static_assert(FitsConstantTable<Left, 1> && !FitsConstantTable<Font, 1>);

class PropertyTest : public ToolkitTest {
 protected:
  // The records live in the fixture while the widget works with them. Assigning the new list
  // destroys the previous records before ApplyProperties runs.
  void Apply(std::vector<PropertyRecord> list) {
    list_ = std::move(list);
    widget.ApplyProperties(list_);
  }

  CWidget& widget = AddControl<CWidget>(Root());
  CView& view = *widget.GetView();

 private:
  std::vector<PropertyRecord> list_;
};

TEST_F(PropertyTest, ATableSetsUpTheViewsAndLaterRecordsWin) {
  // Left occurs twice, so the view ends at x = 5, not 1. The margins then move the client view to
  // 5 + 6 = 11 and -2 + 7 = 5.
  static constexpr PropertyRecord kTable[] = {{Left, 1},        {Top, -2},        {Width, 30},       {Height, 40},
                                              {Left, 5},        {MarginX, 6},     {MarginY, 7},      {Alpha, 128},
                                              {LayoutWord1, 8}, {LayoutWord7, 9}, {Focusable, true}, {DrawShadow, true},
                                              {LayoutOrder, 3}};
  widget.ApplyProperties(kTable);
  EXPECT_EQ(view.GetRect(), SkIRect::MakeXYWH(5, -2, 30, 40));
  EXPECT_THAT(widget.GetClientView().GetRect(), FieldsAre(11, 5, testing::_, testing::_));
  EXPECT_EQ(view.GetAlpha(), 128);
  EXPECT_TRUE(view.Options().focusable && view.HasShadow() && !view.HasFrameBorder());
  EXPECT_EQ(widget.layout_order, 3);
  EXPECT_THAT(widget.layout_words, ElementsAre(8, 0, 0, 0, 0, 0, 9));
  EXPECT_EQ(FindProperty(kTable, Left)->AsInt(), 5);
  EXPECT_EQ(FindProperty(kTable, Font), nullptr);
}

TEST_F(PropertyTest, EachColorLandsInItsStateAndOnlyTheNormalOnesReachTheView) {
  std::vector<PropertyRecord> list;
  // Every colour has its own property id as its value, so an expected number tells which record
  // put it there.
  for (uint32_t id : {305, 306, 314, 315, 316, 317, 336, 337, 338, 339}) list.emplace_back(Property{id}, id);
  for (uint32_t id = 1000; id <= 1024; ++id) list.emplace_back(Property{id}, id);
  Apply(list);
  EXPECT_THAT(widget.look.text_colors, FieldsAre(305, 314, 315, 316, 317));
  EXPECT_THAT(widget.look.background_colors, FieldsAre(306, 336, 339, 337, 338));
  EXPECT_THAT(widget.look.border_colors, FieldsAre(1000, 1001, 1002, 1003, 1004));
  EXPECT_THAT(widget.look.fill_colors, FieldsAre(1005, 1006, 1007, 1008, 1009));
  EXPECT_EQ(widget.look.extra_color, 1024u);
  EXPECT_EQ(view.GetForegroundColor(), 305u);
  EXPECT_EQ(view.GetBackgroundColor(), 306u);
}

TEST_F(PropertyTest, TheImageCompletedLastShowsAndANewListDropsOnlyNames) {
  constexpr EFI_GUID kPackage = kDefaultImagePackageGuid, kFirst = {1}, kSecond = {2};
  CImageCache& cache = CImageCache::GetInstance();
  ASSERT_EQ(LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kPackage), EFI_SUCCESS);
  const Buffer pixel(4);
  cache.StorePixels(pixel, 1, 1, kFirst);
  const SkBitmap* second = cache.StorePixels(pixel, 1, 1, kSecond);

  // An icon index alone gives the view no background image.
  Apply({{ImagePackage, kPackage}, {IconIndex, image::kCursorHand}, {Property{374}, image::kCursorHand}});
  EXPECT_EQ(view.GetBackgroundImage(), nullptr);
  EXPECT_EQ(widget.look.icons.normal.index, image::kCursorHand);
  EXPECT_EQ(widget.look.images.disabled.index, 0);

  // The package is named before and after the index. The picture comes from the last one,
  // kPackage, although the index was set while kFirst was in force.
  Apply({{HoverImagePackage, kFirst}, {HoverImageIndex, image::kCursorArrow}, {HoverImagePackage, kPackage}});
  ASSERT_TRUE(view.GetBackgroundImage());
  EXPECT_EQ(view.GetBackgroundImage(), cache.GetByResource(kPackage, image::kCursorArrow));

  // Both names have stored pixels. The hover name is completed after the normal one, so its
  // picture is the one shown.
  Apply({{ImageName, kFirst}, {HoverImageName, kSecond}, {Font, kFirst}, {FontSize, 14}});
  EXPECT_EQ(view.GetBackgroundImage(), second);
  EXPECT_EQ(widget.look.font_name, kFirst);

  // An empty list clears the font and image names, while the font size, the hover index and the
  // picture on show stay.
  Apply({});
  EXPECT_FALSE(widget.look.font_name || widget.look.image_names.normal || widget.look.image_names.hover);
  EXPECT_EQ(widget.look.font_size, 14u);
  EXPECT_EQ(widget.look.images.hover.index, image::kCursorArrow);
  EXPECT_EQ(view.GetBackgroundImage(), second);
}

}  // namespace
