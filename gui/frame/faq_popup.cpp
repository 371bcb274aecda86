// The FAQ popups: a small card near the FAQ button that points to the vendor's answers, one for the advanced frame
// and one for the easy page.
#include <array>
#include <vector>

#include "gui/frame/advanced_frame.h"
#include "gui/frame/frame_looks.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "resources/string_ids.h"
#include "toolkit/widgets/widget.h"

namespace {

using enum WidgetKind;

constexpr std::array kFaqTable = std::to_array<PAGE_RECORD>({
    {nullptr, 0, {}, AnimatedPageContainer, 0, 28719, 30774},
    {nullptr, 0, {}, Image, 28719, 28720, 30775},
    {nullptr, 0, {}, PageContainer, 28719, 28721, 30776},
    {nullptr, 0, {}, Image, 28721, 28722, 30777},
    {nullptr, str::kFaqText, ValueType::Text, Label, 28721, 28723, 30778},
});

constexpr std::array kQyFaqTable = std::to_array<PAGE_RECORD>({
    {nullptr, 0, {}, AnimatedPageContainer, 0, 45182, 47244},
    {nullptr, 0, {}, Image, 45182, 45183, 47245},
    {nullptr, 0, {}, PageContainer, 45182, 45184, 47246},
    {nullptr, 0, {}, Image, 45184, 45185, 47247},
    {nullptr, str::kFaqText, ValueType::Text, Label, 45184, 45186, 47248},
});

PageItemChoice FaqItemFor(const PAGE_RECORD& record) {
  switch (record.own_id) {
    case 28719:
    case 45182: return {graphical_item::kDialogRoot, nullptr};
    case 28722:
    case 45185: return {graphical_item::kText, nullptr};
    case 28723:
    case 45186: return {graphical_item::kTitleText, nullptr};
    default: return {0, nullptr};
  }
}

std::vector<MENU_NODE> gFaqNodes;
std::vector<MENU_NODE> gQyFaqNodes;

MENU_NODE* BuildPopup(std::vector<MENU_NODE>& nodes, std::span<const PAGE_RECORD> table) {
  for (MENU_NODE& node : nodes) delete (node.HasItem() ? node.item : nullptr);
  MENU_NODE* root = BuildPageNodes(nodes, table, kFrameLayout, FaqItemFor);
  if (root) root->interactive = true;
  return root;
}

void MakePopupWidgets(MENU_NODE& popup) {
  CreateNodeWidgets(popup);
  InitNodeWidgets(popup, InitPass::Bind);
  InvalidateNodeTree(popup);
  ApplyDirtyLevel(popup);
}

}  // namespace

void BuildFaqPopup() { gFaqPopup = BuildPopup(gFaqNodes, kFaqTable); }

void BuildQyFaqPopup() { gQyFaqPopup = BuildPopup(gQyFaqNodes, kQyFaqTable); }

// The popups' views leave with their nodes, so that none outlives the items it points at.
void FreeFaqPopups() {
  const auto free_popup = [](MENU_NODE*& root, std::vector<MENU_NODE>& nodes) {
    if (root) DestroyNodeWidgets(*root);
    for (MENU_NODE& node : nodes) delete (node.HasItem() ? node.item : nullptr);
    nodes.clear();
    root = nullptr;
  };
  free_popup(gFaqPopup, gFaqNodes);
  free_popup(gQyFaqPopup, gQyFaqNodes);
}

void OnFaqButton(MENU_ITEM& item, const Value* hover) {
  if (!gFaqPopup) return;
  MakePopupWidgets(*gFaqPopup);
  CView* view = gFaqPopup->View();
  if (!view) return;
  const auto* leaving = hover ? std::get_if<uint64_t>(hover) : nullptr;
  if (leaving) {
    if (*leaving) {
      view->SendToBack();
    } else {
      view->BringToFront();
    }
    return;
  }
  ShowPage(gFaqPopup, static_cast<MENU_ITEM*>(nullptr));
  ShowPage(gAdvancedFrame, &item);
  view->BringToFront();
}
