// Page tables become trees, layout rows become properties scaled to the screen.
#include <gtest/gtest.h>

#include "gui/menu/layout.h"
#include "gui/menu/tree.h"
#include "toolkit/core/screen_scale.h"

namespace {

class ScreenScale : public testing::Test {
 protected:
  ScreenScale() {
    gHorizontalScale = 1280.0f / 1024;
    gVerticalScale = 1024.0f / 768;
  }
  ~ScreenScale() override {
    gHorizontalScale = 1;
    gVerticalScale = 1;
  }
};

constexpr UINT32 kKey = 7;
constexpr EFI_GUID kFont = Guid("C0DE0041-0000-4000-8000-000000000000");

struct Case {
  PropertyRecord row;
  std::optional<UINT32> expected;  // Nothing: the row is not copied.
};

}  // namespace

TEST_F(ScreenScale, LayoutRowsAreScaledOrCopiedAtTheirWidth) {
  const Case cases[] = {
      {{Property::Left, 100}, 125},
      {{Property::Top, 100}, 133},
      {{Property::Width, 1024}, 1280},
      {{Property::Height, 768}, 1024},
      {{Property::Left, -10}, static_cast<UINT32>(-12)},
      {{Property::MarginY, -10}, static_cast<UINT32>(-13)},
      {{Property::FixedHeight, -8}, static_cast<UINT32>(-10)},
      {{Property::LabelledImageTextTop, -1}, static_cast<UINT32>(-1)},
      {{Property::FontSize, 20}, 26},
      {{Property::Width, 0xFFFFFFF0}, 0xFFFFFFFF},
      {{Property::Left, 0x7FFFFFF0}, 0x7FFFFFFF},
      {{Property::Left, static_cast<int32_t>(0x80000010)}, 0x80000000},
      {{Property::ComboArrowWidth, 30}, 37},
      {{Property::TextColor, 0xff1cecfe}, 0xff1cecfe},
      {{Property::ImageIndex, 0x12345}, 0x2345},
      {{Property::TextAlignment, 0x102}, 0x02},
      {{Property{307}, 5}, std::nullopt},
      {{Property{500}, 5}, std::nullopt},
  };
  for (const Case& test : cases) {
    const LAYOUT_PROPERTY rows[] = {{kKey, test.row}, EndOfNode(kKey), kEndOfLayout};
    std::vector<PropertyRecord> list;
    BuildPropertyList(list, rows);
    SCOPED_TRACE(static_cast<UINT32>(test.row.Id()));
    if (!test.expected) {
      EXPECT_TRUE(list.empty());
      continue;
    }
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Id(), test.row.Id());
    EXPECT_EQ(list[0].AsUnsigned(), *test.expected);
  }
}

TEST(Layout, ARunEndsAtItsEndRowAndSkipsUnknownIds) {
  const LAYOUT_PROPERTY rows[] = {
      {kKey, {Property::Left, 1}},     {kKey, {Property{307}, 2}},
      {kKey, {Property::Font, kFont}}, EndOfNode(kKey),
      {kKey, {Property::Top, 3}},      kEndOfLayout,
  };
  std::vector<PropertyRecord> list = {{Property::Width, 9}};
  BuildPropertyList(list, rows);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Id(), Property::Left);
  EXPECT_EQ(list[1].AsGuid(), kFont);
}

namespace {

constexpr UINT32 kRootKey = 1;
constexpr UINT32 kRowKey = 2;
constexpr UINT32 kNoRunKey = 3;

void Ignore(MENU_ITEM&, const Value*) {}

// root ─┬─ first row ── label
//       └─ second row
constexpr PAGE_RECORD kPage[] = {
    {nullptr, 0, ValueType::None, WidgetKind::PageContainer, 0, 10, kRootKey},
    {Ignore, 0x10, ValueType::Text, WidgetKind::Button, 10, 11, kRowKey},
    {nullptr, 0x11, ValueType::Text, WidgetKind::Label, 11, 13, kNoRunKey},
    {nullptr, 0x12, ValueType::Text, WidgetKind::Button, 10, 12, kRowKey},
};

constexpr LAYOUT_PROPERTY kLayout[] = {
    {kRootKey, {Property::Width, 640}},
    EndOfNode(kRootKey),
    {kRowKey, {Property::Height, 40}},
    EndOfNode(kRowKey),
    kEndOfLayout,
};

PageItemChoice TextItem(const PAGE_RECORD& record) { return {.subtype = 0x10000 + record.own_id}; }

}  // namespace

TEST(PageTables, RowsBecomeATreeWithTheirLayout) {
  std::vector<MENU_NODE> nodes;
  MENU_NODE* root = BuildPageNodes(nodes, kPage, kLayout, TextItem);
  ASSERT_EQ(root, &nodes[0]);
  MENU_NODE& first = nodes[1];
  MENU_NODE& label = nodes[2];
  MENU_NODE& second = nodes[3];
  EXPECT_EQ(root->first_child, &first);
  EXPECT_EQ(first.next, &second);
  EXPECT_EQ(second.previous, &first);
  EXPECT_EQ(label.parent, &first);

  EXPECT_TRUE(first.interactive);
  EXPECT_FALSE(second.interactive);
  EXPECT_EQ(first.item->data->on_activate, &Ignore);
  EXPECT_EQ(first.item->data->text_or_value, 0x10u);
  EXPECT_EQ(first.item->subtype, 0x1000Bu);
  EXPECT_EQ(first.record_id, 11u);
  for (const MENU_NODE& node : nodes) EXPECT_EQ(node.dirty, dirty::kValue);
  EXPECT_EQ(root->properties.size(), 1u);
  EXPECT_EQ(second.properties.size(), 1u);
  EXPECT_TRUE(label.properties.empty());

  // Depth first, a child before its own children, the root left out.
  EXPECT_EQ(FindNodeByKey(root, kRowKey), &first);
  EXPECT_EQ(FindNodeByKey(root, kNoRunKey), &label);
  EXPECT_EQ(FindNodeByKey(root, kRootKey), nullptr);
  EXPECT_EQ(FindNodeByItem(second.item, root), &second);

  RemoveChildNode(*root, first);
  EXPECT_EQ(root->first_child, &second);
  EXPECT_EQ(FindNodeByKey(root, kNoRunKey), nullptr);
  AppendChildNode(*root, first);
  FreeNodeTree(root);
  EXPECT_EQ(first.item, nullptr);
  EXPECT_TRUE(root->properties.empty());
}

// A row under itself, or two rows under each other, stay out of the tree instead of closing a loop.
TEST(PageTables, RowsThatWouldCloseALoopStayOut) {
  constexpr PAGE_RECORD kLooped[] = {
      {nullptr, 0, ValueType::None, WidgetKind::PageContainer, 0, 10, kRootKey},
      {nullptr, 0, ValueType::None, WidgetKind::Label, 11, 11, kRowKey},
      {nullptr, 0, ValueType::None, WidgetKind::Label, 13, 12, kRowKey},
      {nullptr, 0, ValueType::None, WidgetKind::Label, 12, 13, kRowKey},
  };
  std::vector<MENU_NODE> nodes;
  MENU_NODE* root = BuildPageNodes(nodes, kLooped, kLayout, TextItem);
  EXPECT_EQ(nodes[1].first_child, nullptr);
  EXPECT_EQ(nodes[2].parent, &nodes[3]);
  EXPECT_EQ(nodes[3].parent, nullptr);
  EXPECT_EQ(FindNodeByKey(&nodes[3], kRootKey), nullptr);
  FreeNodeTree(root);
  for (MENU_NODE& node : nodes) FreeNodeTree(&node);
}

TEST(PageTables, RemovedRowsLeaveOnlyRealRowsCounted) {
  PAGE_RECORD rows[] = {kPage[0], kPage[1], kPage[2], kPage[1], kPage[3]};
  size_t count = std::size(rows);
  ASSERT_EQ(RemovePageRecords(rows, count, 11), EFI_SUCCESS);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(rows[1].own_id, 13u);
  EXPECT_EQ(rows[2].own_id, 12u);
  EXPECT_EQ(rows[3].own_id, 0u);
  EXPECT_EQ(rows[4].own_id, 0u);

  // A count beyond the table stops at its end, and an early zero row ends it.
  PAGE_RECORD short_table[] = {kPage[0], {}, kPage[3]};
  count = 10;
  ASSERT_EQ(RemovePageRecords(short_table, count, 99), EFI_SUCCESS);
  EXPECT_EQ(count, 1u);

  count = 0;
  EXPECT_EQ(RemovePageRecords(rows, count, 11), EFI_UNSUPPORTED);
  count = 1;
  EXPECT_EQ(RemovePageRecords({}, count, 11), EFI_UNSUPPORTED);
}
