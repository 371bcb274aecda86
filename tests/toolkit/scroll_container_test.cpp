/*
 * Drives a scrolling list whose items can be dragged into a new order, and reads the result from
 * the tag lists that its callback reports. A list gets its rows first, then its entries through
 * SetDisplayValue, and is then dragged or walked with simulated input. The other tests follow the
 * keys, the scroll position and the commands that reach the parent. The last one removes a
 * container from inside the callbacks it causes, a flow container among them.
 */
#include "toolkit/containers/scroll_container.h"

#include "tests/toolkit/list_fixture.h"
#include "toolkit/containers/flow_container.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Not;

// Notes the commands that its children pass up.
struct Parent : CControl {
  using CControl::CControl;
  // Nothing is passed further up, so commands that leave the list end here.
  void OnCommand(uint32_t code) override { commands.push_back(code); }
  std::vector<uint32_t> commands;
};

constexpr PropertyRecord kVertical[] = {
    {kScrollOrientation, kVerticalScrollList}, {kScrollMargin, 10}, {kScrollSpacing, 10}};
constexpr PropertyRecord kHorizontal[] = {
    {kScrollOrientation, kHorizontalScrollList}, {kScrollMargin, 10}, {kScrollSpacing, 10}};

// At file scope because the callback has no captures. The fixture empties it before a test adds
// its list.
std::vector<TagList> reports;

class ScrollContainerTest : public ListTest {
 protected:
  ScrollContainerTest() {
    reports.clear();
    parent.GetView()->SetBounds(0, 0, 640, 480);
  }

  // At (100, 40), 300 by 300, which shows six of the rows of 40 and part of a seventh.
  CScrollContainer& AddScroll(int count, PropertyList properties = kVertical, SkISize item = {0, 40}) {
    auto& list = AddControl<CScrollContainer>(*parent.GetView());
    list.GetView()->SetBounds(100, 40, 300, 300);
    list.ApplyProperties(properties);
    // The list reports drops only while it has user data; with kNoUserData a drop stays silent.
    list.SetUserData(1);
    list.SetCallback([](uintptr_t, WIDGET_EVENT& event) {
      if (event.type == WidgetEventType::Activated) reports.push_back(std::get<TagList>(event.data));
    });
    for (int i = 0; i < count; ++i) {
      Row& row = AddRow(*list.GetContentView(), u"Option " + FormatDecimal(i), item.height());
      // Zero leaves the row's width alone, which is what the vertical lists use.
      if (item.width() != 0) row.GetView()->SetWidth(item.width());
    }
    return list;
  }

  // In absolute coordinates, as the pointer needs them, so it also holds for a scrolled list.
  static SkIPoint CentreOf(const Row& row) {
    const CView& view = *row.GetView();
    return {view.GetAbsoluteX() + view.GetWidth() / 2, view.GetAbsoluteY() + view.GetHeight() / 2};
  }

  // Moves in small steps and settles after every one, so that the list handles the press, each
  // move and the release separately. The whole way is step times steps: {0, 10} and 5 make 50
  // pixels, one row of 40 and its gap of 10.
  void Drag(const Row& row, SkIPoint step, int steps) {
    const SkIPoint from = CentreOf(row);
    machine.pointer->MoveTo({from.x(), from.y()});
    Settle();
    machine.pointer->Press();
    Settle();
    for (int i = 1; i <= steps; ++i) {
      machine.pointer->MoveTo({from.x() + step.x() * i, from.y() + step.y() * i});
      Settle();
    }
    machine.pointer->Release();
    Settle();
  }

  // The rows that Down visits from the first child on.
  std::vector<size_t> FocusWalk(CScrollContainer& list) {
    application.SetFocus(list.GetContentView()->GetFirstChild());
    std::vector<size_t> visited;
    for (size_t i = 0; i < rows.size(); ++i) {
      // Noted before the key is pressed, so the walk begins with the first child. The last Down is
      // pressed on the last item visited, and the list is left scrolled.
      visited.push_back(static_cast<size_t>(FocusedRow()));
      Press(sim::key::kDown);
    }
    return visited;
  }

  Parent& parent = AddControl<Parent>(Root());
};

TEST_F(ScrollContainerTest, DropReportsEveryTagOnceInTheNewOrderAndTheFocusFollows) {
  auto& list = AddScroll(12);
  TagList tags;
  for (uint16_t tag = 100; tag < 112; ++tag) tags.push_back(tag);
  list.SetDisplayValue(tags);
  Start();
  Drag(*rows[0], {0, 10}, 5);
  std::swap(tags[0], tags[1]);
  ASSERT_THAT(reports, ElementsAre(tags));
  // The dropped row takes the second slot: 10 + 40 + 10 = 60.
  EXPECT_EQ(rows[0]->GetView()->GetTop(), 60);
  EXPECT_EQ(list.GetContentView()->GetFirstChild(), rows[1]->GetView());
  EXPECT_THAT(FocusWalk(list), ElementsAre(1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));

  // Dragged back up, with the list scrolled by the walk.
  Drag(*rows[6], {0, -10}, 6);
  // Moves entry 6 in front of entry 5. The drag of 60 pixels upwards passes just one row.
  std::rotate(tags.begin() + 5, tags.begin() + 6, tags.begin() + 7);
  EXPECT_THAT(reports.back(), ElementsAreArray(tags));
  machine.screen->SavePng("scroll_list_dropped");

  list.SetUserData(kNoUserData);
  Drag(*rows[3], {0, 10}, 5);
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ScrollContainerTest, ListOfMoreEntriesThanItemsKeepsTheOthersInTheirPlaces) {
  auto& list = AddScroll(3);
  // Entries 5 and 2 are not shown; each item carries its own.
  for (const auto& [row, tag] : {std::pair{0, 9}, {1, 7}, {2, 4}}) rows[row]->GetView()->Options().tag = tag;
  // Items with tags 9, 7 and 4 fill places 1, 3 and 4 of the list. After the drop they run 7, 9, 4
  // and are put back into those same places, giving 5, 7, 2, 9, 4.
  list.SetDisplayValue(TagList{5, 9, 2, 7, 4});
  Start();
  Drag(*rows[0], {0, 10}, 5);
  EXPECT_THAT(reports, ElementsAre(ElementsAre(5, 7, 2, 9, 4)));

  // A list of as many entries as items tags them in the order of the children.
  list.SetDisplayValue(TagList{1, 2, 3});
  // The children now stand as row 1, row 0, row 2 and are tagged 1, 2, 3 in that order, so rows[2]
  // carries 3 and moves ahead of 2.
  Drag(*rows[2], {0, -10}, 5);
  EXPECT_THAT(reports.back(), ElementsAre(1, 3, 2));
}

TEST_F(ScrollContainerTest, RemovedItemLeavesTheListAndItsEntryStays) {
  auto& list = AddScroll(3);
  list.SetDisplayValue(TagList{1, 2, 3});
  Start();
  list.GetContentView()->RemoveChild(*rows[1]->GetView());
  Settle();
  EXPECT_EQ(list.GetLayout().GetChildCount(), 2u);
  EXPECT_EQ(list.GetContentView()->GetHeight(), 10 + 40 + 10 + 40 + 10);
  Drag(*rows[0], {0, 10}, 5);
  // Entry 2 has no item any more but keeps the middle place, while 1 and 3 change places around
  // it.
  EXPECT_THAT(reports, ElementsAre(ElementsAre(3, 2, 1)));
}

TEST_F(ScrollContainerTest, ArrowKeysScrollTheFocusIntoSightAndEndsGoToTheParent) {
  auto& list = AddScroll(12);
  const CView& content = *list.GetContentView();
  EXPECT_FALSE(list.OnKey(KeyAction::Down));  // No item has had the focus.
  Start();
  application.SetFocus(rows[0]->GetView());
  Press(sim::key::kEnd);
  EXPECT_EQ(FocusedRow(), 11);
  // The last row ends at 10 + 11 * 50 + 40 = 600 in the content. It is shown with the margin of 10
  // left below it in the view of 300.
  EXPECT_EQ(content.GetTop(), 300 - 10 - 600);
  for (int i = 0; i < 6; ++i) Press(sim::key::kUp);
  EXPECT_EQ(FocusedRow(), 5);
  // Going up scrolls no more than needed, so the focused row stands at the upper edge with the
  // margin above it.
  EXPECT_EQ(rows[5]->GetView()->GetAbsoluteY(), list.GetClientView().GetAbsoluteY() + 10);

  Press(sim::key::kPageDown);
  EXPECT_EQ(FocusedRow(), 5);
  // Row 5 begins at 10 + 5 * 50 = 260, so this is the position from before the key. Page Down
  // changes neither focus nor scrolling, and the parent does not hear of it either.
  EXPECT_EQ(content.GetTop(), 10 - 260);
  Press(sim::key::kHome);
  EXPECT_EQ(content.GetTop(), 0);
  EXPECT_THAT(parent.commands, Not(Contains(command::kDown)));
  Press(sim::key::kEnd);
  // On the last item Down has nowhere to go inside the list and is passed to the parent.
  Press(sim::key::kDown);
  EXPECT_EQ(FocusedRow(), 11);
  EXPECT_THAT(parent.commands, Contains(command::kDown));
  EXPECT_THAT(parent.commands, Not(Contains(command::kPageDown)));
  list.ResetScrollPosition();
  EXPECT_EQ(content.GetTop(), 0);
}

TEST_F(ScrollContainerTest, HorizontalListPinsItemsToTheirRow) {
  auto& list = AddScroll(4, kHorizontal, {80, 40});
  list.SetDisplayValue(TagList{1, 2, 3, 4});
  Start();
  // The pointer goes 70 to the right and 56 down. The downward part is ignored, and the item lands
  // in the second slot at 10 + 80 + 10 = 100.
  Drag(*rows[0], {10, 8}, 7);
  EXPECT_THAT(reports, ElementsAre(ElementsAre(2, 1, 3, 4)));
  EXPECT_EQ(rows[0]->GetView()->GetTop(), 0);
  EXPECT_EQ(rows[0]->GetView()->GetLeft(), 100);
  application.SetFocus(rows[1]->GetView());
  // The focus follows the new order, in which row 1 comes before row 0.
  Press(sim::key::kRight);
  EXPECT_EQ(FocusedRow(), 0);
  Press(sim::key::kDown);  // Across the list: for the containers around.
  EXPECT_EQ(FocusedRow(), 0);
  EXPECT_THAT(parent.commands, Contains(command::kDown));
}

// Each container goes on after a callback or a focus change; here that removes the container itself.
TEST_F(ScrollContainerTest, ContainerMayGoInTheCallbacksThatItCauses) {
  struct Case {
    const char* name;
    std::function<CWidget&()> add;
    std::function<void()> act;
  };
  // Gives the rows a hook that removes their container as soon as one of them gets the focus. The
  // view is tested first because a later focus change can find the container already without one.
  const auto remove_on_focus = [this](CWidget& container) {
    for (Row* row : rows) {
      row->on_focus = [&container] {
        if (CView* view = container.GetView()) view->GetParent()->RemoveChild(*view);
      };
    }
  };
  const std::vector<Case> cases = {
      {"scroll, dropped",
       [&]() -> CWidget& {
         auto& list = AddScroll(3);
         // The callback has no captures, so the view to remove travels in the user data.
         list.SetUserData(reinterpret_cast<uintptr_t>(list.GetView()));
         list.SetCallback([](uintptr_t own, WIDGET_EVENT&) {
           CView& view = *reinterpret_cast<CView*>(own);
           view.GetParent()->RemoveChild(view);
         });
         return list;
       },
       [&] {
         Drag(*rows[0], {0, 10}, 5);
       }},
      {"scroll, walked",
       [&]() -> CWidget& {
         auto& list = AddScroll(3);
         remove_on_focus(list);
         return list;
       },
       [&] {
         // The first row loses its hook, so that setting the focus leaves the container in place
         // and the key press is what removes it.
         rows[0]->on_focus = {};
         application.SetFocus(rows[0]->GetView());
         Press(sim::key::kDown);
       }},
      {"flow, walked",
       [&]() -> CWidget& {
         auto& flow = AddControl<CFlowContainer>(*parent.GetView());
         flow.GetView()->SetBounds(100, 40, 300, 300);
         for (int i = 0; i < 3; ++i) AddRow(*flow.GetContentView(), u"Tile", 40).GetView()->SetWidth(60);
         remove_on_focus(flow);
         return flow;
       },
       [&] {
         rows[0]->on_focus = {};
         application.SetFocus(rows[0]->GetView());
         Press(sim::key::kRight);
       }},
  };
  Start();
  for (const Case& c : cases) {
    // The actions use rows[0], which must be a row of the container that is added next.
    rows.clear();
    // A weak reference turns null when the view goes, so it can still be compared after the
    // action.
    const Weak<CView> container = c.add().GetView();
    c.act();
    EXPECT_EQ(container, nullptr) << c.name;
  }
}

}  // namespace
