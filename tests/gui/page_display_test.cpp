// Pages on the simulated firmware: their widgets are made, bound, filled and shown, and later brought back.
#include "gui/menu/binding.h"
#include "gui/menu/factory.h"
#include "gui/menu/layout.h"
#include "gui/menu/node_styles.h"
#include "gui/menu/refresh.h"
#include "resources/string_ids.h"
#include "tests/gui/menu_fixture.h"
#include "toolkit/widgets/widget.h"

namespace q = menu_forms::question;

namespace {

constexpr UINT32 kPageKey = 1;
constexpr UINT32 kTitleKey = 2;
constexpr UINT32 kButtonKey = 3;

int gActivations = 0;
void CountActivation(MENU_ITEM&, const Value*) { ++gActivations; }

constexpr PAGE_RECORD kPage[] = {
    {nullptr, 0, ValueType::None, WidgetKind::PageContainer, 0, 1, kPageKey},
    {nullptr, str::kEnabled, ValueType::Text, WidgetKind::Label, 1, 2, kTitleKey},
    {CountActivation, str::kDisabled, ValueType::Text, WidgetKind::Button, 1, 3, kButtonKey},
    {CountActivation, str::kEnabled, ValueType::Text, WidgetKind::Button, 1, 4, kButtonKey},
};

constexpr LAYOUT_PROPERTY kLayout[] = {
    {kPageKey, {Property::Width, 600}},
    {kPageKey, {Property::Height, 400}},
    EndOfNode(kPageKey),
    {kTitleKey, {Property::Left, 20}},
    {kTitleKey, {Property::Width, 200}},
    {kTitleKey, {Property::Height, 30}},
    EndOfNode(kTitleKey),
    {kButtonKey, {Property::Top, 50}},
    {kButtonKey, {Property::Width, 100}},
    {kButtonKey, {Property::Height, 30}},
    EndOfNode(kButtonKey),
    kEndOfLayout,
};

PageItemChoice OwnText(const PAGE_RECORD&) { return {.subtype = graphical_item::kText}; }

}  // namespace

class PageTest : public MenuTest {
 protected:
  struct Page {
    std::vector<MENU_NODE> nodes;
    MENU_NODE* root = nullptr;

    ~Page() { FreeNodeTree(root); }
    MENU_NODE& operator[](size_t i) { return nodes[i]; }
    CWidget& Widget(size_t i) { return *nodes[i].widget.Get(); }
  };

  void Build(Page& page) { page.root = BuildPageNodes(page.nodes, kPage, kLayout, OwnText); }

  CView* Focused() const { return focus.GetFocus(); }
};

TEST_F(PageTest, ShowingAPageMakesBindsAndFillsItsWidgets) {
  Page page;
  Build(page);
  ShowPage(page.root, page[3].item);

  ASSERT_TRUE(page[0].widget);
  CView& view = *page[0].View();
  EXPECT_EQ(view.GetParent(), layer.Get());
  EXPECT_EQ(view.Options().tag, reinterpret_cast<uintptr_t>(page[0].item));
  EXPECT_EQ(view.GetWidth(), 600);
  EXPECT_EQ(GetShownPage(), page.root);

  CWidget& title = page.Widget(1);
  EXPECT_EQ(title.GetView()->GetParent(), page.Widget(0).GetContentView());
  EXPECT_EQ(title.GetView()->GetLeft(), 20);
  EXPECT_EQ(TextIn(title.GetDisplayValue()), "Enabled");
  EXPECT_EQ(title.GetUserData(), reinterpret_cast<uintptr_t>(page[1].item));
  EXPECT_FALSE(title.HasCallback());
  EXPECT_FALSE(title.GetView()->Options().focusable);

  EXPECT_EQ(TextIn(page.Widget(2).GetDisplayValue()), "Disabled");
  EXPECT_TRUE(page.Widget(2).HasCallback());
  EXPECT_TRUE(page.Widget(2).GetView()->Options().focusable);
  EXPECT_EQ(Focused(), page.Widget(3).GetView());
  for (const MENU_NODE& node : page.nodes) EXPECT_EQ(node.dirty, dirty::kNone);
}

TEST_F(PageTest, AShownPageComesBackToTheFrontWithItsOwnWidgets) {
  Page first;
  Page second;
  Build(first);
  Build(second);
  ShowPage(first.root, nullptr);
  CWidget* const first_title = first[1].widget.Get();
  EXPECT_EQ(Focused(), first.Widget(2).GetView());

  ShowPage(second.root, second[3].item);
  EXPECT_EQ(layer->GetLastChild(), second[0].View());
  EXPECT_EQ(Focused(), second.Widget(3).GetView());

  ShowPage(first.root, first[3].item);
  EXPECT_EQ(layer->GetLastChild(), first[0].View());
  EXPECT_EQ(first[1].widget.Get(), first_title);
  EXPECT_EQ(Focused(), first.Widget(3).GetView());

  // The same page again keeps its focus; its dirty levels still apply.
  CApplication::GetInstance().SetFocus(first.Widget(2).GetView());
  first[1].dirty = dirty::kText;
  first[1].item->data->text_or_value = str::kDisabled;
  ShowPage(first.root, nullptr);
  EXPECT_EQ(Focused(), first.Widget(2).GetView());
  EXPECT_EQ(TextIn(first.Widget(1).GetDisplayValue()), "Disabled");
}

TEST_F(PageTest, ARebuildMakesTheNodesWidgetsAgain) {
  Page page;
  Build(page);
  ShowPage(page.root, nullptr);
  const Weak<CWidget> old_button = page[2].widget.Get();
  page[2].dirty = dirty::kRebuild;
  ApplyDirtyLevel(*page.root);
  EXPECT_FALSE(old_button);
  ASSERT_TRUE(page[2].widget);
  EXPECT_EQ(TextIn(page.Widget(2).GetDisplayValue()), "Disabled");
  EXPECT_TRUE(page.Widget(2).HasCallback());
  EXPECT_EQ(page.Widget(2).GetView()->GetTop(), 50);
}

// A page's layout is built again while its widgets live; what they applied stays readable.
TEST_F(PageTest, AWidgetKeepsItsPropertiesWhenItsNodesListIsBuiltAgain) {
  Page page;
  Build(page);
  ShowPage(page.root, nullptr);
  FreePropertyList(page[1].properties);
  page[1].properties.shrink_to_fit();
  ApplyPropertyTable(*page.root, kLayout);
  const PropertyList applied = page.Widget(1).GetProperties();
  ASSERT_EQ(applied.size(), 3u);
  EXPECT_EQ(applied[0].Id(), Property::Left);
  EXPECT_EQ(applied[0].AsInt(), 20);
}

// A page that frees its tree first: the widgets that are still on screen report nothing of the freed items.
TEST_F(PageTest, WidgetsThatOutliveTheirTreeReportNoItem) {
  Page page;
  Build(page);
  ShowPage(page.root, nullptr);
  const Weak<CWidget> button = page[2].widget.Get();
  const Weak<CView> page_view = page.root->View();
  FreeNodeTree(page.root);
  ASSERT_TRUE(page_view);
  EXPECT_EQ(page_view->Options().tag, 0u);
  EXPECT_EQ(gShownPageItem, nullptr);
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->HasCallback());
  EXPECT_EQ(button->GetUserData(), 0u);
}

// Views that no page tagged (an overlay, a bare view) are not the view of a page without item.
TEST_F(PageTest, APageWithoutItemGetsItsOwnWidgets) {
  CView& untagged = *CView::Create(layer.Get());
  MENU_NODE page{.item = nullptr, .widget_kind = WidgetKind::PageContainer};
  ShowPage(&page, nullptr);
  ASSERT_TRUE(page.widget);
  EXPECT_NE(page.View(), &untagged);
  EXPECT_EQ(layer->GetLastChild(), page.View());
  DestroyNodeWidgets(page);
}

int gPageTicks = 0;
void CountPageTicks(uintptr_t, WIDGET_EVENT& event) {
  if (event.type == WidgetEventType::TickOrPopupState) ++gPageTicks;
}

// The shown page built again has a new view; the page timer moves to it.
TEST_F(PageTest, ThePageTimerFollowsAPageBuiltAgain) {
  Page page;
  Build(page);
  ShowPage(page.root, nullptr);
  page.root->dirty = dirty::kRebuild;
  ShowPage(page.root, nullptr);
  ASSERT_TRUE(page.root->widget);
  page.Widget(0).SetCallback(CountPageTicks);
  gPageTicks = 0;
  Start();
  Settle(2050ms);
  EXPECT_GE(gPageTicks, 1);
}

TEST_F(PageTest, TheFactoryMakesAWidgetOfEveryKind) {
  CView& parent = *CView::Create(layer.Get());
  parent.SetBounds(0, 0, 300, 300);
  for (UINT32 kind = 1001; kind <= 2012; ++kind) {
    if (kind == 1023) kind = 2001;
    SCOPED_TRACE(kind);
    MENU_NODE node{.widget_kind = static_cast<WidgetKind>(kind)};
    CWidget* widget = CreateWidgetForNode(node, parent);
    if (kind == 1007) {
      EXPECT_EQ(widget, nullptr);
      ASSERT_TRUE(node.bare_view);
      EXPECT_EQ(node.bare_view->GetParent(), nullptr);
      EXPECT_EQ(node.bare_view->GetWidth(), Screen().GetWidth());
      EXPECT_EQ(node.bare_view->GetHeight(), Screen().GetHeight());
    } else if (kind == 2012) {
      EXPECT_EQ(widget, nullptr);
    } else {
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(widget->GetView()->GetParent(), &parent);
    }
  }
}

TEST_F(PageTest, EngineRowsFollowTheCache) {
  // A page body with one row: the prompt and the value of the one-of.
  MENU_ITEM body_item{.category = ItemCategory::Engine, .subtype = engine_item::kPageBody};
  MENU_ITEM row_item = EngineItem(engine_item::kControlRow, Question(q::kChoice));
  MENU_ITEM prompt_item = EngineItem(engine_item::kPrompt, Question(q::kChoice));
  MENU_ITEM value_item = EngineItem(engine_item::kValue, Question(q::kChoice));
  MENU_NODE body{.item = &body_item, .widget_kind = WidgetKind::VerticalList};
  MENU_NODE row{.item = &row_item, .widget_kind = WidgetKind::RowContainer};
  MENU_NODE prompt{
      .item = &prompt_item, .value_type = ValueType::Text, .widget_kind = WidgetKind::Label, .dirty = dirty::kValue};
  MENU_NODE value{.item = &value_item};
  SetNodeStyleFromControl(value, *value_item.control);
  AppendChildNode(body, row);
  AppendChildNode(row, prompt);
  AppendChildNode(row, value);

  Store(q::kChoice, BytesOf(UINT8{3}));
  ShowPage(&body, nullptr);
  CWidget& combo = *value.widget.Get();
  EXPECT_EQ(NumberIn(combo.GetDisplayValue()), 0u);
  EXPECT_TRUE(combo.HasCallback());
  EXPECT_TRUE(combo.GetView()->Options().focusable);
  EXPECT_EQ(TextIn(prompt.widget->GetDisplayValue()), "Choice");

  Store(q::kChoice, BytesOf(UINT8{5}));
  RefreshPageControls(body);
  EXPECT_EQ(value.dirty, dirty::kText);
  ApplyDirtyLevel(body);
  EXPECT_EQ(NumberIn(combo.GetDisplayValue()), 1u);

  // Unchanged, a one-of still gets its options again.
  RefreshPageControls(body);
  EXPECT_EQ(value.dirty, dirty::kValue);
  EXPECT_EQ(prompt.dirty, dirty::kNone);
  DestroyNodeWidgets(body);
  EXPECT_FALSE(value.widget);
}
