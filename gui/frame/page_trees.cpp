// The page trees: one page node in the frame's page list for each engine page, with a back row when the page lies
// below a tab, and one row of prompt, marks and value for each of its controls.
#include <algorithm>

#include "boot/post/boot_flows.h"
#include "engine/expressions/conditions.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/values/special_controls.h"
#include "gui/frame/advanced_frame.h"
#include "gui/frame/frame_looks.h"
#include "gui/frame/frame_nodes.h"
#include "gui/menu/engine_pages.h"
#include "gui/menu/layout.h"
#include "gui/menu/node_styles.h"
#include "gui/menu/special/special_controls.h"
#include "gui/menu/tree.h"
#include "gui/system/board_profile.h"
#include "toolkit/widgets/widget.h"

namespace {

using enum WidgetKind;

// Pages of this form set with form id 1 are shown only when a boot flow asked for a start page.
constexpr EFI_GUID kBootFlowFormsetGuid = Guid("80E1202E-2697-4264-9CC9-80762C3E5863");
constexpr EFI_FORM_ID kBootFlowForm = 1;

// A TEXT control with this text is drawn as a line.
constexpr std::u16string_view kSeparatorText = u":--:";

// Questions that the board measures while they are shown carry marks on these forms.
bool FormHasMarks(EFI_FORM_ID form_id) { return form_id == frame_form::kMonitor || form_id == frame_form::kTuning; }

constexpr UINT8 kCallbackRefreshTicks = 3;
constexpr UINT8 kMarkRefreshTicks = 3;
constexpr UINT8 kUnknownMarkCount = 255;
constexpr UINT8 kManyMarksFrom = 4;

bool IsSubtitle(const CONTROL_INFO& control) {
  const Bytes opcode = control.Opcode();
  return !opcode.empty() && static_cast<IfrOp>(opcode[0]) == IfrOp::Subtitle;
}

bool IsSeparator(const CONTROL_INFO& control) {
  if (control.type != CONTROL_TYPE_TEXT) return false;
  return GetHiiString(control.hii_handle, control.prompt_id, "en-US").value_or(u"") == kSeparatorText;
}

bool IsHiddenBootFlowPage(const PAGE_INFO& page) {
  if (page.form_id != kBootFlowForm || gStartPageIndex != kTopPage) return false;
  return page.formset_index < gSetupData.formsets.size() &&
         gSetupData.formsets[page.formset_index].guid == kBootFlowFormsetGuid;
}

UINT8 ItemState(const CONTROL_INFO& control) {
  switch (static_cast<UINT8>(CheckControlCondition(control))) {
    case COND_SUPPRESS:
    case 2: return static_cast<UINT8>(WidgetState::Hidden);
    case COND_GRAYOUT: return static_cast<UINT8>(WidgetState::Disabled);
    default: return static_cast<UINT8>(WidgetState::Normal);
  }
}

UINT32 RowKeyOf(const CONTROL_INFO& control) {
  if (control.type == CONTROL_TYPE_SUBMENU) return page_key::kSubmenuRow;
  if (IsSubtitle(control) || control.type == CONTROL_TYPE_SUBTITLE || control.type == CONTROL_TYPE_TEXT) {
    return page_key::kTextRow;
  }
  if (control.type == CONTROL_TYPE_DATE || control.type == CONTROL_TYPE_TIME) return page_key::kDateTimeRow;
  return page_key::kPlainRow;
}

NodeSpec PromptSpecOf(const CONTROL_INFO& control, EFI_FORM_ID form_id, bool separator) {
  NodeSpec spec{Label, page_key::kPrompt, ValueType::Text};
  switch (control.type) {
    case CONTROL_TYPE_SUBMENU:
    case CONTROL_TYPE_PASSWORD:
    case CONTROL_TYPE_ACTION: spec = {Button, page_key::kLinkPrompt, ValueType::Text, true}; break;
    case CONTROL_TYPE_SUBTITLE: spec.key = page_key::kSubtitleTypePrompt; break;
    case CONTROL_TYPE_TEXT: spec.key = page_key::kTextPrompt; break;
    case CONTROL_TYPE_CHECKBOX: spec.key = page_key::kCheckBoxPrompt; break;
    case CONTROL_TYPE_ONE_OF: spec.key = page_key::kOneOfPrompt; break;
    default: break;
  }
  if (IsSubtitle(control) && control.type != CONTROL_TYPE_SUBTITLE) spec.key = page_key::kSubtitlePrompt;
  if (separator) spec = {Separator, page_key::kSeparator};
  if (form_id == frame_form::kSystemInfo && !separator) {
    if (IsSubtitle(control)) {
      spec.key = page_key::kInfoSubtitlePrompt;
    } else if (control.type == CONTROL_TYPE_TEXT) {
      spec.key = page_key::kInfoTextPrompt;
    }
  }
  return spec;
}

// The prompt narrows to make room for the marks.
void SetIndicatorStyle(MENU_NODE& prompt, UINT8 count) {
  const UINT32 step = std::min<UINT32>(count, kManyMarksFrom);
  if (prompt.node_key == page_key::kOneOfPrompt) prompt.node_key = page_key::kOneOfMarkedPrompt + step;
  if (prompt.node_key == page_key::kPrompt) prompt.node_key = page_key::kMarkedPrompt + step;
}

void AppendIndicators(MENU_NODE& row, MENU_NODE& prompt, const ControlPtr& control, EFI_FORM_ID form_id, UINT8 state) {
  UINT8 count = 0;
  if (!gBoardProfile.is_live_readout_question || !gBoardProfile.is_live_readout_question(control->prompt_id, &count)) {
    return;
  }
  SetIndicatorStyle(prompt, count);
  const auto add = [&](UINT32 key, UINT8 mark) {
    auto data = std::make_unique<INDICATOR_DATA>();
    data->form_id = form_id;
    data->control = control;
    data->prompt_id = control->prompt_id;
    data->mark = mark;
    MENU_NODE& node = AppendFrameNode(row, {LabelledImage, key, kIndicatorMark}, ItemCategory::Engine,
                                      engine_item::kIndicator, std::move(data));
    node.item->state = state;
    node.item->refresh_countdown = node.item->refresh_period = kMarkRefreshTicks;
  };
  if (count < kManyMarksFrom) {
    for (UINT8 k = 0; k <= count; ++k) add(page_key::kFirstMark + k, k);
  } else {
    add(count == kUnknownMarkCount ? page_key::kUnknownMarks : page_key::kManyMarks, count);
  }
}

UINT8 RefreshCountdownOf(const CONTROL_INFO& control, EFI_FORM_ID form_id, UINT8& period) {
  const UINT8 interval = control.RefreshInterval();
  if (interval == 0) {
    if ((control.flags & CONTROL_FLAG_CALLBACK) && control.type == CONTROL_TYPE_ONE_OF &&
        form_id == frame_form::kTool) {
      period = kCallbackRefreshTicks;
      return kCallbackRefreshTicks;
    }
    return 0;
  }
  if (control.type == CONTROL_TYPE_DATE || control.type == CONTROL_TYPE_TIME) return interval / kDateTimeRefreshDivisor;
  if (control.type == CONTROL_TYPE_ACTION) return interval;
  return interval / kRefreshDivisor;
}

// The back row: an arrow and the path of the page, which leads to the page above.
void AppendBackRow(MENU_NODE& body, const PAGE_INFO& page) {
  MENU_NODE& row = AppendFrameNode(body, {RowContainer, page_key::kBackRow}, ItemCategory::Graphical, frame_item::kRow);
  AppendFrameNode(row, {Image, page_key::kBackArrow}, ItemCategory::Graphical, 0);
  auto data = std::make_unique<BACK_ROW_DATA>();
  data->page = page.id;
  data->on_activate = OnBackButton;
  AppendFrameNode(row, {Button, frame_key::kBackButton, ValueType::Text, true}, ItemCategory::Graphical,
                  frame_item::kBackButton, std::move(data));
}

MENU_ITEM& EngineItem(ItemSubtype subtype, const ControlPtr& control, UINT8 state) {
  MENU_ITEM& item = NewFrameItem(ItemCategory::Engine, subtype);
  item.control = control;
  item.state = state;
  return item;
}

// Builds one engine page's node; nothing when the page is skipped.
void BuildPage(const PAGE_INFO& page, PageId group, MENU_NODE& list) {
  MENU_ITEM& item = NewFrameItem(ItemCategory::Engine, engine_item::kPage);
  item.page_id = page.id;
  item.form_id = page.form_id;
  MENU_NODE& node = NewFrameNode({PageContainer, frame_key::kPage}, &item);
  AppendChildNode(list, node);
  AppendFrameNode(node, {Image, frame_key::kPageBackground}, ItemCategory::Engine, 0);
  MENU_NODE& body =
      AppendFrameNode(node, {VerticalList, frame_key::kPageBody}, ItemCategory::Engine, engine_item::kPageBody);
  body.record_id = frame_record::kPageBody;
  body.item->page_id = page.id;
  body.item->form_id = page.form_id;
  if (page.parent_id != kTopPage && page.parent_id != group) AppendBackRow(body, page);
  const std::vector<ControlPtr> controls = page.controls;  // A callback may change the page's own list.
  for (const ControlPtr& control : controls) AppendControlRow(body, control, page.form_id);
  ApplyPropertyTable(node, kPageLayout);
}

}  // namespace

void AppendControlRow(MENU_NODE& body, const ControlPtr& control, EFI_FORM_ID form_id) {
  if (GetSpecialConditionValue(*control) == 0xFFFF) return ExpandSpecialControl(body, control);
  const UINT8 state = ItemState(*control);

  MENU_ITEM& row_item = EngineItem(engine_item::kControlRow, control, state);
  row_item.callback = OnControlRowFocus;
  MENU_NODE& row = NewFrameNode({RowContainer, RowKeyOf(*control), ValueType::None, true}, &row_item);
  const bool separator = IsSeparator(*control);
  const bool subtitle = IsSubtitle(*control);
  MENU_NODE& prompt =
      NewFrameNode(PromptSpecOf(*control, form_id, separator), &EngineItem(engine_item::kPrompt, control, state));
  prompt.bound_kind = ValueStyle::LengthLimits;
  AppendChildNode(row, prompt);
  if (control->type == CONTROL_TYPE_SUBMENU) {
    AppendChildNode(row, NewFrameNode({Image, page_key::kSubmenuArrow}, &EngineItem(0, nullptr, state)));
  }

  if (FormHasMarks(form_id) && (control->type == CONTROL_TYPE_ONE_OF || control->type == CONTROL_TYPE_STRING)) {
    AppendIndicators(row, prompt, control, form_id, state);
  }

  if (!subtitle && !separator && control->type != CONTROL_TYPE_SUBMENU && control->type != CONTROL_TYPE_PASSWORD) {
    MENU_ITEM& value_item = EngineItem(engine_item::kValue, control, state);
    value_item.refresh_countdown = RefreshCountdownOf(*control, form_id, value_item.refresh_period);
    MENU_NODE& value = NewFrameNode({Label, 0}, &value_item);
    value.dirty = dirty::kNone;
    SetNodeStyleFromControl(value, *control);
    if (form_id == frame_form::kSystemInfo && control->type == CONTROL_TYPE_TEXT)
      value.node_key = page_key::kInfoTextValue;
    RaiseDirtyLevel(value.dirty, dirty::kValue);
    AppendChildNode(row, value);
  }
  AppendChildNode(body, row);
}

void BuildSetupPageTree(UINT32 first, UINT32 last) {
  MENU_NODE* list = FindNodeByKey(gAdvancedFrame, frame_key::kPageList);
  if (!list) return;
  // Pages directly below the main setup's root are its tabs, whichever page the range starts with.
  const PAGE_INFO* root = FindPageByFormId(frame_form::kTabGroup);
  PageId group = root ? root->id : kTopPage;
  for (UINT32 index = first; index < last; ++index) {
    const PAGE_INFO* page = GetPageInfo(index);
    if (!page) break;
    if (!page->IsLive() || IsHiddenBootFlowPage(*page) || page->form_id == frame_form::kHidden) continue;
    if (page->form_id == frame_form::kTabGroup) {
      group = page->id;
      continue;
    }
    if (FindPageNode(page->id)) continue;
    BuildPage(*page, group, *list);
  }
}

void BuildSetupPageTree(const PAGE_INFO& page) {
  if (gAdvancedFrame) BuildSetupPageTree(page.id, page.id + 1);
}

MENU_NODE* FindPageNode(PageId page) {
  MENU_NODE* list = FindNodeByKey(gAdvancedFrame, frame_key::kPageList);
  for (MENU_NODE* node = list ? list->first_child : nullptr; node; node = node->next) {
    if (std::ranges::find(gRemovedPageNodes, node) != gRemovedPageNodes.end()) continue;
    if (node->HasItem() && node->item->page_id == page) return node;
  }
  return nullptr;
}

// A page of a removed form set keeps its node in the list until setup ends; like FindPageNode, this passes over it,
// so that a form set added again in its place is the one found.
MENU_NODE* FindPageNodeByFormId(EFI_FORM_ID form_id) {
  MENU_NODE* list = FindNodeByKey(gAdvancedFrame, frame_key::kPageList);
  for (MENU_NODE* node = list ? list->first_child : nullptr; node; node = node->next) {
    if (std::ranges::find(gRemovedPageNodes, node) != gRemovedPageNodes.end()) continue;
    if (node->HasItem() && node->item->form_id == form_id) return node;
  }
  return nullptr;
}
