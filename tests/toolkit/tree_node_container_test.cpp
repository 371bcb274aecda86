/*
 * Builds a small tree of nodes inside a scrolling list and drives it with simulated clicks and
 * keys, checking folding, focus walks, scrolling, commands and titles. The fixture keeps a map
 * from title to node, and most checks name nodes through it, while the nodes' callback writes into
 * an event log reached through a global pointer. Start comes before simulated input, and Settle
 * after an action lets layout and painting catch up before positions are read. Headers are 23
 * pixels high, so expected tops and heights are largely sums of 23.
 */
#include "toolkit/containers/tree_node_container.h"

#include "platform/protocols/image_resource.h"
#include "tests/toolkit/list_fixture.h"

namespace {

using testing::ElementsAre;

// Record is a free function with no fixture to refer to, so it finds the log here. The fixture's
// constructor points it at the running test's own log.
EventLog* gEvents = nullptr;
CView* gRemovedOnEvent = nullptr;  // The callback takes this view out of the tree.

// Logs "user data, event type, parameter", with "-" where the event carries no uint64_t.
void Record(uintptr_t user_data, WIDGET_EVENT& event) {
  const auto* parameter = std::get_if<uint64_t>(&event.data);
  gEvents->push_back(std::to_string(user_data) + " " + std::to_string(static_cast<uint32_t>(event.type)) + " " +
                     (parameter ? std::to_string(*parameter) : "-"));
  // The exchange clears the request before the view is removed, so an event raised during the
  // removal cannot ask for it a second time. The log entry is already written by then.
  if (CView* view = std::exchange(gRemovedOnEvent, nullptr)) view->GetParent()->RemoveChild(*view);
}

// Compared with kLeaf, these records add only what folding needs: the expandable flag and the
// pictures for the mark and the button.
constexpr PropertyRecord kNode[] = {
    {Property::AutoHeight, 1},
    {Property::Focusable, 1},
    {Property::FontSize, 17},
    {Property::TreeExpandable, 1},
    {Property::TreeCollapsedImage, image::kTreeCollapsed},
    {Property::TreeExpandedImage, image::kTreeExpanded},
    {Property::TreeButtonImage, image::kTreeButton},
    {Property::TreeButtonHotImage, image::kTreeButtonHot},
};
constexpr PropertyRecord kLeaf[] = {{Property::AutoHeight, 1}, {Property::Focusable, 1}, {Property::FontSize, 17}};

// A list at (100, 40), 300 by 400, of the nodes
//   A: a1, a2 (a2x), a3     B (empty)     C: c1 (disabled), c2     D
class TreeTest : public ListTest {
 protected:
  TreeTest() {
    gEvents = &events;
    // The graphical setup opens the board's pictures as it starts.
    EXPECT_EQ(LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->OpenPackage(&kDefaultImagePackageGuid), EFI_SUCCESS);
  }

  // The title is also the key in `nodes`, narrowed character by character, so titles must be ASCII
  // and unique within a test: a second node of the same title would replace the first in the map.
  CTreeNodeContainer& AddNode(CView& parent, std::u16string_view title, bool expandable = true) {
    auto& node = AddControl<CTreeNodeContainer>(parent);
    node.GetView()->SetWidth(parent.GetWidth());
    node.ApplyProperties(expandable ? PropertyList(kNode) : PropertyList(kLeaf));
    node.SetEditKind(ValueType::ReadOnlyText);
    node.SetDisplayValue(std::u16string(title));
    // Numbers follow the order of creation from 1, because the node enters the map only further
    // down.
    node.SetUserData(nodes.size() + 1);
    node.SetCallback(Record);
    node.SetState(WidgetState::Normal);
    application.RegisterFocusable(*node.GetView(), true);
    nodes[std::string(title.begin(), title.end())] = &node;
    return node;
  }

  // Creation order fixes the user data: A 1, a1 2, a2 3, a2x 4, a3 5, B 6, C 7, c1 8, c2 9, D 10.
  // The nodes start folded, so only the four top headers show.
  void BuildTree(CView& parent = Root()) {
    list = &AddList(0, 40, parent);
    CView& content = *list->GetContentView();
    CView& a = *AddNode(content, u"A").GetContentView();
    AddNode(a, u"a1", false);
    AddNode(*AddNode(a, u"a2").GetContentView(), u"a2x", false);
    AddNode(a, u"a3", false);
    AddNode(content, u"B");
    CView& c = *AddNode(content, u"C").GetContentView();
    AddNode(c, u"c1", false).SetState(WidgetState::Disabled);
    AddNode(c, u"c2", false);
    AddNode(content, u"D", false);
    Settle();
  }

  CTreeNodeContainer& Node(const std::string& title) { return *nodes.at(title); }
  CView& View(const std::string& title) { return *Node(title).GetView(); }

  // Yields the empty string when no node in the map has the focus. It dereferences the map's
  // pointers, so a destroyed node must be erased from the map before this is called.
  std::string Focused() {
    for (const auto& [title, node] : nodes) {
      if (focus.GetFocus() == node->GetView()) return title;
    }
    return "";
  }

  // Where a point of a node's header is on the screen.
  sim::Position At(const std::string& title, int x, int y) {
    return {View(title).GetAbsoluteX() + x, View(title).GetAbsoluteY() + y};
  }

  // A node counts as shown only if its view and every ancestor are visible, so folding a parent
  // drops its whole subtree. Titles come in the map's order, capitals before small letters: an
  // open A gives A, B, C, D, a1, a2, a3.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const auto& [title, node] : nodes) {
      const CView* view = node->GetView();
      bool visible = true;
      for (; view && visible; view = view->GetParent()) visible = view->IsVisible();
      if (visible) shown.push_back(title);
    }
    return shown;
  }

  CVerticalListContainer* list = nullptr;
  std::map<std::string, CTreeNodeContainer*> nodes;
  EventLog events;
};

// The expected height is the extent of the counted children plus the top margin twice. Heights 23
// and 20 under a margin of 4 run from 4 to 47, so 43 + 8 = 51. In the last row the shown children
// end at 50, and 50 + 20 = 70.
TEST_F(TreeTest, LayoutMeasuresFromTheHighestTopToTheLowestBottom) {
  const struct {
    bool first_shown;
    std::vector<int> heights;
    int top_margin;
    int content_height;
  } cases[] = {
      {true, {0, 0, 0}, 0, 0},
      {true, {23, 20, 20}, 0, 63},
      {true, {23, 20}, 4, 51},
      {false, {23, 20, 20}, 10, 70},  // From 0, not 10, since the hidden first child counts.
  };
  for (const auto& [first_shown, heights, top_margin, content_height] : cases) {
    CView& view = AddBox(Root(), SkIRect::MakeWH(200, 200), 0);
    const Ref layout = new CTreeLayout;
    layout->SetTopMargin(top_margin);
    layout->SetIndent(5);
    view.SetLayout(layout);
    for (const int height : heights) view.NotifyLayoutChildAdded(AddBox(view, SkIRect::MakeWH(50, height), 0));
    view.GetFirstChild()->SetVisible(first_shown);
    EXPECT_EQ(layout->GetContentHeight(), content_height);
    // The indent of 5 comes on top of a fixed 20.
    EXPECT_EQ(view.GetLastChild()->GetLeft(), 25);
  }
}

TEST_F(TreeTest, ExpanderFoldsAndTheListClosesUp) {
  BuildTree();
  Start();
  EXPECT_THAT(Shown(), ElementsAre("A", "B", "C", "D"));
  EXPECT_EQ(View("B").GetTop(), 23);
  // The expander zone ends between x = 20 and x = 21: a click at 21 leaves the node folded, and
  // one at 20 opens it.
  machine.pointer->Click(At("A", 21, 10));
  Settle();
  EXPECT_FALSE(Node("A").IsExpanded());
  machine.pointer->Click(At("A", 20, 10));
  Settle();
  EXPECT_TRUE(Node("A").IsExpanded());
  EXPECT_THAT(Shown(), ElementsAre("A", "B", "C", "D", "a1", "a2", "a3"));
  EXPECT_EQ(View("a2").GetTop(), 46);
  EXPECT_EQ(View("a2").GetLeft(), 20);
  // The header and three children make 4 * 23 = 92, which is also where B moves to.
  EXPECT_EQ(View("A").GetHeight(), 92);
  EXPECT_EQ(View("B").GetTop(), 92);

  // A disabled child stays hidden.
  machine.pointer->Click(At("C", 5, 10));
  Settle();
  EXPECT_THAT(Shown(), ElementsAre("A", "B", "C", "D", "a1", "a2", "a3", "c2"));
  machine.pointer->Click(At("A", 5, 10));
  Settle();
  EXPECT_EQ(View("A").GetHeight(), 23);
  EXPECT_EQ(View("B").GetTop(), 23);
  // A and B are folded at 23 each, and C is 46 high with its header and c2. The disabled c1 takes
  // no room.
  EXPECT_EQ(View("D").GetTop(), 23 * 2 + 46);

  // An empty node only changes its mark.
  machine.pointer->Click(At("B", 5, 10));
  Settle();
  EXPECT_TRUE(Node("B").IsExpanded());
  EXPECT_EQ(View("B").GetHeight(), 23);
}

// A new state folds an open node whole, so that its mark and its children agree and one click opens it again.
TEST_F(TreeTest, NewStateFoldsTheChildrenToo) {
  BuildTree();
  // Opened through the method rather than by a click, so the node is already open when the
  // simulation starts.
  Node("A").Expand();
  Start();
  EXPECT_EQ(View("A").GetHeight(), 92);
  Node("A").SetState(WidgetState::Normal);
  Settle();
  EXPECT_FALSE(Node("A").IsExpanded());
  EXPECT_THAT(Shown(), ElementsAre("A", "B", "C", "D"));
  EXPECT_EQ(View("B").GetTop(), 23);
  machine.pointer->Click(At("A", 5, 10));
  Settle();
  EXPECT_THAT(Shown(), ElementsAre("A", "B", "C", "D", "a1", "a2", "a3"));
}

// Keys that a node does not use itself go to the page as commands.
TEST_F(TreeTest, LeafPassesFoldingAndTabOn) {
  struct Page : CControl {
    using CControl::CControl;
    void OnCommand(uint32_t code) override { commands.push_back(code); }
    std::vector<uint32_t> commands;
  };
  auto& page = AddControl<Page>(Root());
  page.GetView()->SetBounds(0, 0, 640, 480);
  BuildTree(*page.GetView());
  Start();
  focus.SetFocus(&View("D"));
  Settle();
  // Taking the focus can itself send a command up to the page, so the log is emptied to leave only
  // what the three keys cause.
  page.commands.clear();
  for (const sim::Key key : {sim::key::kLeft, sim::key::kRight, sim::key::kTab}) Press(key);
  EXPECT_THAT(page.commands, ElementsAre(command::kLeft, command::kRight, command::kTab));
  EXPECT_EQ(Focused(), "D");
}

TEST_F(TreeTest, ButtonZoneActivatesOnlyAnItemThatCanBeChosen) {
  BuildTree();
  Start();
  const int width = Node("D").GetClientView().GetWidth();
  // The three clicks probe the edges of the button zone, and exactly one of them may activate the
  // node.
  machine.pointer->Click(At("D", width - 22, 22));
  machine.pointer->Click(At("D", width - 23, 10));
  machine.pointer->Click(At("D", width - 5, 0));
  Settle();
  // The tenth node built is D, hence 10. The event type prints as 9 and its parameter is 0.
  EXPECT_THAT(events, ElementsAre("10 9 0"));
  // Without user data the node cannot be chosen, so the next click, well inside the zone, must add
  // nothing to the log.
  Node("D").SetUserData(kNoUserData);
  machine.pointer->Click(At("D", width - 5, 10));
  Settle();
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(TreeTest, UpAndDownWalkFromHeaderToHeader) {
  BuildTree();
  Node("A").Expand();
  Node("a2").Expand();
  Node("C").Expand();
  Start();
  focus.SetFocus(&View("A"));
  std::vector<std::string> walk;
  // Nine headers can take the focus, which makes eight steps. The ninth press shows that the walk
  // stays on the last header instead of wrapping round. The disabled c1 is skipped.
  for (int i = 0; i < 9; ++i) {
    Press(sim::key::kDown);
    walk.push_back(Focused());
  }
  EXPECT_THAT(walk, ElementsAre("a1", "a2", "a2x", "a3", "B", "C", "c2", "D", "D"));
  walk.clear();
  for (int i = 0; i < 9; ++i) {
    Press(sim::key::kUp);
    walk.push_back(Focused());
  }
  EXPECT_THAT(walk, ElementsAre("c2", "C", "B", "a3", "a2x", "a2", "a1", "A", "A"));

  // Left folds, and a folded node is passed over whole.
  Press(sim::key::kLeft);
  EXPECT_FALSE(Node("A").IsExpanded());
  Press(sim::key::kDown);
  EXPECT_EQ(Focused(), "B");
  // Up from B lands on A itself, as its children are folded away, and Right then opens it again.
  Press(sim::key::kUp);
  Press(sim::key::kRight);
  EXPECT_TRUE(Node("A").IsExpanded());
}

TEST_F(TreeTest, FocusedHeaderScrollsTheListAndPagesWalkByHeaders) {
  list = &AddList(0);
  CView& content = *list->GetContentView();
  for (int i = 0; i < 40; ++i) AddNode(content, u"N" + FormatDecimal(i), false);
  Settle();
  Start();
  focus.SetFocus(&View("N0"));
  for (int i = 0; i < 20; ++i) Press(sim::key::kDown);
  EXPECT_EQ(Focused(), "N20");
  // The header's bottom is at the list's bottom.
  EXPECT_EQ(View("N20").GetAbsoluteY() + 23, 440);
  // N20 ends at 21 * 23 = 483, which is 83 below the frame's 400.
  EXPECT_EQ(content.GetTop(), -83);
  // The walk stops at the first header that has taken the list a whole page.
  Press(sim::key::kPageDown);
  // A whole page from -83 means reaching -483. N37 ends at 874 and would give only -474, so the
  // walk goes on to N38, which ends at 897: 400 - 897 = -497.
  EXPECT_EQ(content.GetTop(), -497);
  EXPECT_EQ(Focused(), "N38");
  Press(sim::key::kPageUp);
  // Going up, the header's top meets the frame's top. N5 at 115 would move the list by 382, less
  // than a page, while N4 at 92 moves it by 405.
  EXPECT_EQ(content.GetTop(), -92);
  EXPECT_EQ(Focused(), "N4");
  Press(sim::key::kPageUp);
  // Less than a page is left above, so the walk ends at the first header.
  EXPECT_EQ(content.GetTop(), 0);
  EXPECT_EQ(Focused(), "N0");
}

TEST_F(TreeTest, CollapseAndExpandAllReachEveryNode) {
  BuildTree();
  Start();
  focus.SetFocus(&View("D"));
  // Broadcast from the root, the command travels down to nested nodes, so a2 inside A opens too.
  Root().BroadcastCommand(command::kExpandAll);
  Settle();
  EXPECT_TRUE(Node("A").IsExpanded() && Node("a2").IsExpanded() && Node("C").IsExpanded());
  EXPECT_EQ(Focused(), "A");  // The first node of the list.
  Root().BroadcastCommand(command::kCollapseAll);
  Settle();
  EXPECT_THAT(Shown(), ElementsAre("A", "B", "C", "D"));
}

TEST_F(TreeTest, TitleShowsTheValueOrNothing) {
  BuildTree();
  CTreeNodeContainer& node = Node("D");
  EXPECT_EQ(node.GetTitle().GetText(), u"D");
  // The edit kind decides how a value is read. Text under a number kind has no representation, and
  // the title then turns empty instead of keeping the old "42".
  node.SetEditKind(ValueType::Unsigned16);
  node.SetDisplayValue(NumberValue(42));
  EXPECT_EQ(node.GetTitle().GetText(), u"42");
  node.SetDisplayValue(std::u16string(u"no number"));
  EXPECT_EQ(node.GetTitle().GetText(), u"");
  node.SetDisplayValue({});
  EXPECT_EQ(node.GetTitle().GetText(), u"");
}

TEST_F(TreeTest, ReorderingKeepsTheTitleFirst) {
  BuildTree();
  CTreeNodeContainer& a = Node("A");
  a.Expand();
  // Reversing the items changes only the layout's order. The views follow when kApplyOrder
  // arrives, and the title, not being an item, stays in front.
  auto& items = a.GetLayout().Items();
  std::reverse(items.begin(), items.end());
  {
    // The reference keeps a2 alive while its parent lets go of it, and drops it at the end of the
    // block.
    const Ref gone = &View("a2");
    a.GetContentView()->RemoveChild(*gone);
  }
  Start();
  View("a1").SendCommand(command::kApplyOrder);
  const auto children = a.GetContentView()->Children();
  EXPECT_THAT(std::vector<CView*>(children.begin(), children.end()),
              ElementsAre(a.GetTitle().GetView(), &View("a3"), &View("a1")));
  EXPECT_EQ(View("a3").GetTop(), 23);
  // The map holds bare pointers, so the entries of a2 and of its child a2x must go along with the
  // views.
  nodes.erase("a2");
  nodes.erase("a2x");
  Settle();
  // Title, a3 and a1: 3 * 23.
  EXPECT_EQ(View("A").GetHeight(), 69);
}

TEST_F(TreeTest, LooksFinished) {
  BuildTree();
  AddRow(*Node("C").GetContentView(), u"Disabled item", 23).SetState(WidgetState::Disabled);
  Node("A").Expand();
  Node("C").Expand();
  Start();
  focus.SetFocus(&View("a2"));
  machine.pointer->MoveTo(At("B", Node("B").GetClientView().GetWidth() - 10, 12));
  Settle();
  // The hot button in the hovered header, the header lit, and the expander marks.
  EXPECT_EQ(redraw.GetScreenBitmap().getColor(At("B", 263, 8).x, At("B", 263, 8).y), 0xff1cecfe);
  machine.screen->SavePng("tree");
}

// Each case leaves `gone` out of the tree from inside a handler that the action sets off.
TEST_F(TreeTest, HandlerThatRemovesItsWidgetIsSafe) {
  Start();
  // Reads `list` when it runs, not when it is captured, so one lambda serves the list that each
  // case builds afresh. The row hooks below look up `rows` just as late.
  const auto remove_list = [this] { Root().RemoveChild(*list->GetView()); };
  const struct {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> act;
  } cases[] = {
      {"list down", [&] { rows[1]->on_focus = remove_list; }, [&] { Press(sim::key::kDown); }},
      {"list end", [&] { rows[19]->on_focus = remove_list; }, [&] { Press(sim::key::kEnd); }},
      {"list page", [&] { rows[10]->on_focus = remove_list; }, [&] { Press(sim::key::kPageDown); }},
      {"list home", [&] { rows[0]->on_focus = remove_list; },
       [&] {
         list->GetContentView()->SetTop(-200);
         Press(sim::key::kHome);
       }},
      {"tree click", [&] { gRemovedOnEvent = &View("D"); },
       [&] { machine.pointer->Click(At("D", Node("D").GetClientView().GetWidth() - 5, 10)); }},
      {"tree enter", [&] { gRemovedOnEvent = &View("D"); }, [&] { Press(sim::key::kEnter); }},
  };
  for (const auto& [name, arrange, act] : cases) {
    SCOPED_TRACE(name);
    rows.clear();
    const bool tree = std::string(name).starts_with("tree");
    if (tree) {
      BuildTree();
    } else {
      list = &AddList(20);
    }
    Settle();
    // The Home case starts on row 5, because with the focus already on row 0 the key would have no
    // new row to focus and the hook might not run.
    focus.SetFocus(tree ? &View("D") : rows[name == std::string("list home") ? 5 : 0]->GetView());
    // Held by reference so that the view can still be asked for its parent after the handler has
    // removed it.
    const Ref<CView> gone = tree ? &View("D") : list->GetView();
    // Set up only after the first focus is given, so that the removal is set off by the action and
    // not by the preparation.
    arrange();
    act();
    Settle(300ms);
    EXPECT_EQ(gone->GetParent(), nullptr);
    // A tree case loses only D, so the list around it is taken out here. In the list cases the
    // handler has already done that.
    if (tree) Root().RemoveChild(*list->GetView());
    nodes.clear();
  }
}

}  // namespace
