#include "gui/pages/language_list.h"

#include <algorithm>
#include <vector>

#include "engine/setup_data.h"
#include "engine/text/language.h"
#include "engine/variables/cache.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "gui/pages/advanced_frame.h"
#include "gui/pages/page_looks.h"
#include "gui/session/session.h"
#include "toolkit/core/application.h"
#include "toolkit/widgets/widget.h"

namespace {

using enum WidgetKind;

namespace own {
constexpr UINT32 kRoot = 0;
constexpr UINT32 kList = 1;
}  // namespace own

namespace key {
constexpr UINT32 kRoot = 2;
constexpr UINT32 kList = 3;
}  // namespace key

// The toolbar's language button in the advanced frame.
constexpr UINT32 kToolbarLanguageButtonKey = 30738;
// Between the button and the list that opens under it.
constexpr int kGapUnderButton = 3;

constexpr PAGE_RECORD kLanguagePopupRecords[] = {
    {nullptr, kNoText, ValueType::None, PageContainer, 0, own::kRoot, key::kRoot},
    {nullptr, kNoText, ValueType::Option, DropDownList, own::kRoot, own::kList, key::kList},
};

constexpr LAYOUT_PROPERTY kLanguagePopupLayout[] = {
    {key::kRoot, {Property::Left, 0}},
    {key::kRoot, {Property::Top, 0}},
    {key::kRoot, {Property::Width, 250}},
    {key::kRoot, {Property::Height, 300}},
    EndOfNode(key::kRoot),
    {key::kList, {Property::Left, 0}},
    {key::kList, {Property::Top, 0}},
    {key::kList, {Property::Width, 250}},
    {key::kList, {Property::Height, 300}},
    {key::kList, {Property::Font, kMainFontGuid}},
    {key::kList, {Property::FontSize, 14}},
    {key::kList, {Property::ListTextColor, look::kTitle}},
    {key::kList, {Property::ListBackground, look::kBand}},
    {key::kList, {Property::RowTextColor, look::kTitle}},
    {key::kList, {Property::RowBackground, look::kBand}},
    {key::kList, {Property::RowFocusedTextColor, look::kFocusedText}},
    {key::kList, {Property::RowFocusedBackground, look::kAccent}},
    {key::kList, {Property::RowHoverTextColor, look::kTitle}},
    {key::kList, {Property::RowHoverBackground, look::kButtonHover}},
    {key::kList, {Property::RowHoverFocusedTextColor, look::kFocusedText}},
    {key::kList, {Property::RowHoverFocusedBackground, look::kSoftAccent}},
    {key::kList, {Property::ListContentAutoHeight, 1}},
    EndOfNode(key::kList),
    kEndOfLayout,
};

PageItemChoice LanguagePopupItem(const PAGE_RECORD& record) {
  if (record.own_id == own::kRoot) return {graphical_item::kDialogRoot};
  auto list = std::make_unique<LIST_ITEM_DATA>();
  list->on_list = OnLanguageListEvent;
  return {graphical_item::kValueList, std::move(list)};
}

std::vector<MENU_NODE> gLanguagePopupNodes;

// The engine keeps the language as its ASCII code, which may be stored with a terminator.
std::string CachedLanguageCode() {
  const Buffer cached = GetCachedVariable(var::kLanguage);
  std::string code(cached.begin(), cached.end());
  code.erase(std::find(code.begin(), code.end(), '\0'), code.end());
  return code;
}

// The language list exists only when the setup data has more than the language variable.
bool HasLanguageVariable() { return VariableCount() > 1; }

void FillLanguages(LIST_ITEM_DATA& list) {
  list.texts.clear();
  for (const LANGUAGE_ENTRY& language : gLanguageList) list.texts.push_back(language.name);
  list.value = 0;
  if (!HasLanguageVariable()) return;
  const std::string code = CachedLanguageCode();
  const auto found = std::find_if(gLanguageList.begin(), gLanguageList.end(),
                                  [&](const LANGUAGE_ENTRY& language) { return language.code == code; });
  if (found != gLanguageList.end()) list.value = static_cast<UINT16>(found - gLanguageList.begin());
}

void PickLanguage(INT32 index) {
  if (index < 0 || static_cast<size_t>(index) >= gLanguageList.size()) return;
  const UINT16 chosen = static_cast<UINT16>(index);
  SetVariableValue(var::kLanguage, 0, BytesOf(chosen));
  StoreVariableValue(var::kLanguage, 0, BytesOf(chosen));
  if (HasLanguageVariable()) {
    const std::string code = CachedLanguageCode();
    if (!code.empty() && code != gPlatformLangCache) gPlatformLangCache = code;
  }
  if (!gCurrentPage) return;
  MENU_ITEM* const focus = gCurrentPage == gAdvancedFrame ? gLastTabItem : gCurrentItem;
  ShowPage(gCurrentPage, focus);
  RefreshStaticPages();
  ApplyDirtyLevel(*gCurrentPage);
}

void FreeLanguagePopup() {
  if (!gLanguagePopup) return;
  CApplication& application = CApplication::GetInstance();
  application.ClearFocusList();
  application.ResetPointerListeners();
  DestroyNodeWidgets(*gLanguagePopup);
  FreeNodeTree(gLanguagePopup);
  gLanguagePopup = nullptr;
}

}  // namespace

void OnToolbarLanguageButton(MENU_ITEM& item, const Value* hover) {
  if (hover && !std::holds_alternative<std::monostate>(*hover)) return;
  MENU_NODE* const button = gAdvancedFrame ? FindNodeByKey(gAdvancedFrame, kToolbarLanguageButtonKey) : nullptr;
  gCurrentItem = button && button->HasItem() ? button->item : &item;
  ShowLanguageList(button ? button->View() : nullptr);
}

void ShowLanguageList(CView* anchor) {
  FreeLanguagePopup();
  BuildLanguagePopup();
  if (!gLanguagePopup) return;
  ShowPage(gLanguagePopup, static_cast<MENU_ITEM*>(nullptr));
  CView* const popup = gLanguagePopup->View();
  if (!popup || !anchor) return;
  const CView* const parent = popup->GetParent();
  const int origin_x = parent ? parent->GetAbsoluteX() : 0;
  const int origin_y = parent ? parent->GetAbsoluteY() : 0;
  popup->SetLeft(anchor->GetAbsoluteX() - origin_x);
  popup->SetTop(anchor->GetAbsoluteY() + anchor->GetHeight() + kGapUnderButton - origin_y);
}

void BuildLanguagePopup() {
  gLanguagePopup = BuildPageNodes(gLanguagePopupNodes, kLanguagePopupRecords, kLanguagePopupLayout, LanguagePopupItem);
  if (!gLanguagePopup || gLanguagePopupNodes.size() <= own::kList) return;
  MENU_NODE& list = gLanguagePopupNodes[own::kList];
  list.bound_kind = ValueStyle::List;
  list.interactive = true;
}

void OnLanguageListEvent(MENU_ITEM& item, INT32 index) {
  if (index != kFillListTexts) return PickLanguage(index);
  if (auto* list = item.DataAs<LIST_ITEM_DATA>()) FillLanguages(*list);
}
