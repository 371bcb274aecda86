#include "gui/menu/binding.h"

#include "gui/events/menu_events.h"
#include "gui/menu/bound_values.h"
#include "gui/menu/factory.h"
#include "gui/menu/item_values.h"
#include "gui/menu/page_display.h"
#include "toolkit/core/application.h"
#include "toolkit/widgets/widget.h"

namespace {

bool IsPageContainer(WidgetKind kind) {
  return kind == WidgetKind::PageContainer || kind == WidgetKind::AnimatedPageContainer ||
         kind == WidgetKind::SetupPageContainer;
}

// Graphical items of these widgets can take the focus.
bool IsFocusableKind(WidgetKind kind) {
  using enum WidgetKind;
  switch (kind) {
    case Button:
    case ToggleSwitch:
    case DropDownList:
    case EditBox:
    case ComboBox:
    case OptionItem:
    case ClockDisplay:
    case ImageButton:
    case IconTextButton:
    case TreeNode: return true;
    default: return false;
  }
}

bool IsFocusable(const MENU_NODE& node) {
  if (!node.HasItem()) return false;
  const MENU_ITEM& item = *node.item;
  if (item.category == ItemCategory::Graphical) {
    if (item.subtype == graphical_item::kSpacer || item.subtype == graphical_item::kUnfocusable) return false;
    return IsFocusableKind(node.widget_kind);
  }
  if (item.category != ItemCategory::Engine) return false;
  if (item.subtype == engine_item::kPlainPrompt) return true;
  if (!item.control) return false;
  const CONTROL_INFO& control = *item.control;
  if (control.flags & CONTROL_FLAG_READ_ONLY) return false;
  switch (item.subtype) {
    case engine_item::kPrompt:
      return control.type == CONTROL_TYPE_SUBMENU || control.type == CONTROL_TYPE_PASSWORD ||
             control.type == CONTROL_TYPE_ACTION;
    case engine_item::kValue:
      return control.type != CONTROL_TYPE_TEXT && control.type != CONTROL_TYPE_DATE &&
             control.type != CONTROL_TYPE_TIME && control.type != CONTROL_TYPE_SUBTITLE &&
             control.type != CONTROL_TYPE_ACTION;
    default: return false;
  }
}

void Rebuild(MENU_NODE& node) {
  CApplication& application = CApplication::GetInstance();
  if (!gPageChanging) application.ClearFocusList();
  application.ResetPointerListeners();
  DestroyNodeWidgets(node);
  CreateNodeWidgets(node);
  InitNodeWidgets(node, InitPass::Bind);
  InitNodeWidgets(node, InitPass::Fill);
}

}  // namespace

CView* ParentViewOf(const MENU_NODE& node) {
  if (!node.parent) return gPageLayer.Get();
  if (node.parent->widget_kind == WidgetKind::BareView) return node.parent->bare_view.Get();
  CWidget* parent = node.parent->widget.Get();
  return parent ? parent->GetContentView() : nullptr;
}

void CreateNodeWidgets(MENU_NODE& node) {
  if (!node.View()) {
    if (CView* parent = ParentViewOf(node)) node.widget = CreateWidgetForNode(node, *parent);
  }
  if (CWidget* widget = node.widget.Get(); widget && IsPageContainer(node.widget_kind)) {
    widget->GetView()->Options().tag = reinterpret_cast<uintptr_t>(node.item);
  }
  for (MENU_NODE* child = node.first_child; child; child = child->next) CreateNodeWidgets(*child);
}

void InitNodeWidgets(MENU_NODE& node, InitPass pass) {
  if (node.widget_kind != WidgetKind::BareView) {
    if (pass == InitPass::Bind) {
      BindNodeWidget(node);
    } else {
      RefreshNodeValue(node);
    }
  }
  for (MENU_NODE* child = node.first_child; child;) {
    MENU_NODE* const next = child->next;
    InitNodeWidgets(*child, pass);
    child = next;
  }
}

void BindNodeWidget(MENU_NODE& node) {
  CWidget* widget = node.widget.Get();
  if (!widget || !node.HasItem()) return;
  widget->SetUserData(reinterpret_cast<uintptr_t>(node.item));
  if (!node.properties.empty()) widget->ApplyProperties(node.properties);
  const bool engine_label = node.item->category == ItemCategory::Engine && node.widget_kind == WidgetKind::Label;
  if (node.interactive || engine_label) widget->SetCallback(OnMenuItemEvent);
}

void RefreshNodeState(MENU_NODE& node) {
  const WidgetState state = node.HasItem() ? GetItemState(*node.item) : WidgetState::Normal;
  if (node.HasItem()) node.item->state = static_cast<UINT8>(state);
  if (CWidget* widget = node.widget.Get()) {
    widget->SetState(state);
    widget->ToggleFocus();
  }
}

void RefreshNodeText(MENU_NODE& node) {
  if (node.value_type == ValueType::None || !node.HasItem()) return;
  Value value = GetItemValue(*node.item);
  if (CWidget* widget = node.widget.Get()) {
    widget->SetEditKind(node.value_type);
    widget->SetDisplayValue(std::move(value));
  }
}

void RefreshNodeFocusable(MENU_NODE& node) {
  if (CWidget* widget = node.widget.Get()) widget->SetFocusable(IsFocusable(node));
}

void RefreshNodeValue(MENU_NODE& node) {
  CWidget* widget = node.widget.Get();
  if (!widget) return;
  if (node.bound_kind != ValueStyle::None) {
    BoundValue bound = BuildBoundValue(node);
    if (CWidget* still = node.widget.Get()) {
      still->SetValueKind(node.bound_kind);
      still->SetValue(std::move(bound));
    }
  }
  RefreshNodeText(node);
  RefreshNodeFocusable(node);
  RefreshNodeState(node);
}

void ApplyDirtyLevel(MENU_NODE& node) {
  const DirtyLevel level = std::exchange(node.dirty, dirty::kNone);
  switch (level) {
    case dirty::kState: RefreshNodeState(node); break;
    case dirty::kText:
      RefreshNodeText(node);
      RefreshNodeState(node);
      break;
    case dirty::kValue: RefreshNodeValue(node); break;
    case dirty::kRebuild: Rebuild(node); return;
    default: break;
  }
  if (level == dirty::kNone && gPageChanging) {
    if (CWidget* widget = node.widget.Get()) widget->ToggleFocus();
  }
  for (MENU_NODE* child = node.first_child; child;) {
    MENU_NODE* const next = child->next;
    ApplyDirtyLevel(*child);
    child = next;
  }
}

namespace {

void ForgetWidgets(MENU_NODE& node) {
  node.widget = nullptr;
  node.bare_view = nullptr;
  for (MENU_NODE* child = node.first_child; child; child = child->next) ForgetWidgets(*child);
}

}  // namespace

void DestroyNodeWidgets(MENU_NODE& node) {
  if (CView* view = node.View(); view && view->GetParent()) {
    const Ref<CView> held = view;
    view->GetParent()->RemoveChild(*view);
  }
  ForgetWidgets(node);
}
