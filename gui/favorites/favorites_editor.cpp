// The editor page "My Favorite & Shortcut": the frame's tabs on the left, the tree of the chosen tab's questions in the
// middle, the favourites on the right, with the tree's tool bar, the list's buttons and the hints below. The page and
// its trees are built at each entry of the setup and kept until it ends; the tree of a tab is built when first shown.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/forms/ifr_access.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "engine/values/special_controls.h"
#include "gui/favorites/favorites.h"
#include "gui/favorites/favorites_looks.h"
#include "gui/favorites/favorites_steps.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/engine_pages.h"
#include "gui/menu/layout.h"
#include "gui/menu/page_display.h"
#include "gui/menu/refresh.h"
#include "gui/menu/tree.h"
#include "platform/debug.h"
#include "platform/variables.h"
#include "resources/images.h"
#include "resources/string_ids.h"
#include "toolkit/containers/tree_node_container.h"
#include "toolkit/containers/vertical_list_container.h"
#include "toolkit/core/application.h"
#include "toolkit/core/focus_manager.h"
#include "toolkit/core/input_router.h"
#include "toolkit/core/update_queue.h"
#include "toolkit/widgets/widget.h"

MENU_NODE* gFavoritesPage = nullptr;

namespace {

using enum WidgetKind;
constexpr ValueType kNone = ValueType::None;
constexpr ValueType kText = ValueType::Text;

namespace subtype {
constexpr ItemSubtype kRoot = 0x1001C;  // Esc on the page goes back to the page that opened it.
constexpr ItemSubtype kLabel = graphical_item::kTitleText;
constexpr ItemSubtype kCommand = graphical_item::kText;
constexpr ItemSubtype kEntry = graphical_item::kPackageText;
}  // namespace subtype

// Forms that the tree shows as a leaf: the pages behind them are not questions the user picks.
constexpr EFI_FORM_ID kLeafForms[] = {10025, 10022, 10023, 10024, 10039, 10074, 10251, 10027, 10028};

void NoAction(MENU_ITEM&, const Value*) {}

constexpr PAGE_RECORD kEditorRecords[] = {
    {NoAction, kNoText, kNone, PageContainer, 0, fav_own::kRoot, fav_key::kRoot},
    {nullptr, kNoText, kNone, Image, fav_own::kRoot, fav_own::kBackground, fav_key::kBackground},
    {nullptr, kNoText, kNone, Image, fav_own::kRoot, fav_own::kPanels, fav_key::kPanels},
    {nullptr, kNoText, kNone, Image, fav_own::kRoot, fav_own::kPanels, fav_key::kTitleImage},
    {nullptr, str::kSetupTreeMap, kText, Label, fav_own::kRoot, fav_own::kHeading, fav_key::kTreeHeading},
    {nullptr, str::kMyFavoriteAndShortcut, kText, Label, fav_own::kRoot, fav_own::kHeading, fav_key::kListHeading},
    {nullptr, kNoText, kNone, PageContainer, fav_own::kRoot, fav_own::kTabArea, fav_key::kTabArea},
    {nullptr, kNoText, kNone, VerticalList, fav_own::kTabArea, fav_own::kTabList, fav_key::kTabList},
    {nullptr, kNoText, kNone, PageContainer, fav_own::kRoot, fav_own::kTreeMaps, fav_key::kTreeMaps},
    {nullptr, kNoText, kNone, PageContainer, fav_own::kRoot, fav_own::kToolBar, fav_key::kToolBar},
    {OnTreeCommand5, kNoText, kNone, Button, fav_own::kToolBar, fav_own::kPageUp, fav_key::kPageUp},
    {OnTreeCommand6, kNoText, kNone, Button, fav_own::kToolBar, fav_own::kPageDown, fav_key::kPageDown},
    {OnExpandCollapseAll, kNoText, kNone, Button, fav_own::kToolBar, fav_own::kExpandAll, fav_key::kExpandAll},
    {nullptr, str::kExpandAll, kText, Label, fav_own::kToolBar, fav_own::kExpandLabel, fav_key::kExpandLabel},
    {nullptr, kNoText, kNone, PageContainer, fav_own::kRoot, fav_own::kListArea, fav_key::kListArea},
    {nullptr, kNoText, kNone, VerticalList, fav_own::kListArea, fav_own::kList, fav_key::kList},
    {nullptr, kNoText, kNone, PageContainer, fav_own::kRoot, fav_own::kSpare, fav_key::kSpare},
    {nullptr, kNoText, kNone, PageContainer, fav_own::kRoot, fav_own::kButtons, fav_key::kButtons},
    {OnRecoverDefaultFavorites, str::kRecoverDefault, kText, Button, fav_own::kButtons, fav_own::kRecover,
     fav_key::kRecover},
    {DeleteAllFavorites, str::kDeleteAll, kText, Button, fav_own::kButtons, fav_own::kDeleteAll, fav_key::kDeleteAll},
    {OnFavoritesExit, str::kExitEsc, kText, Button, fav_own::kButtons, fav_own::kExit, fav_key::kExit},
    {nullptr, kNoText, kNone, Image, fav_own::kRoot, fav_own::kHelpIcon, fav_key::kHelpIcon},
    {nullptr, str::kFavoritesHints, kText, Label, fav_own::kRoot, fav_own::kHelpText, fav_key::kHelpText},
};

PageItemChoice EditorItem(const PAGE_RECORD& record) {
  if (record.own_id == fav_own::kRoot) return {subtype::kRoot};
  if (record.widget_kind == Label) return {subtype::kLabel};
  if (record.callback) return {subtype::kCommand};
  return {0};
}

// The page's nodes: the table's, and those made as the user works, which live until the page is built again.
std::vector<MENU_NODE> gEditorNodes;
std::vector<std::unique_ptr<MENU_NODE>> gAddedNodes;
std::vector<std::unique_ptr<MENU_ITEM>> gAddedItems;

bool gTreeExpanded = false;

MENU_NODE& AddNode(MENU_NODE& parent, WidgetKind kind, UINT32 key, ItemCategory category, ItemSubtype item_subtype,
                   std::unique_ptr<ITEM_DATA> data = nullptr) {
  MENU_ITEM& item = *gAddedItems.emplace_back(std::make_unique<MENU_ITEM>());
  item.category = category;
  item.subtype = item_subtype;
  item.data = std::move(data);
  MENU_NODE& node = *gAddedNodes.emplace_back(std::make_unique<MENU_NODE>());
  node.widget_kind = kind;
  node.node_key = key;
  node.item = &item;
  node.dirty = dirty::kValue;
  AppendChildNode(parent, node);
  return node;
}

void FreeEditorPage() {
  if (gFavoritesPage) DestroyNodeWidgets(*gFavoritesPage);
  for (MENU_NODE& node : gEditorNodes) delete (node.HasItem() ? node.item : nullptr);
  gEditorNodes.clear();
  gAddedNodes.clear();
  gAddedItems.clear();
  gFavoritesPage = nullptr;
  gTreeExpanded = false;
}

MENU_NODE* EditorNode(UINT32 key) { return FindNodeByKey(gFavoritesPage, key); }

bool IsLeafForm(EFI_FORM_ID form_id) {
  return form_id == 0 || form_id == frame_form::kHidden || std::ranges::count(kLeafForms, form_id) != 0;
}

bool IsOfMainSetup(const PAGE_INFO& page) {
  return page.formset_index >= gSetupData.formsets.size() ||
         gSetupData.formsets[page.formset_index].guid == kMainSetupFormsetGuid;
}

// The tabs that the editor offers: the frame's tab rule, without the hidden and the favourites' own tab.
template <typename Visit>
void ForEachTabPage(UINT32 first, UINT32 last, Visit visit) {
  const PAGE_INFO* root = FindPageByFormId(frame_form::kTabGroup);
  PageId group = root ? root->id : kTopPage;
  for (UINT32 index = first; index < last; ++index) {
    const PAGE_INFO* page = GetPageInfo(index);
    if (!page) break;
    if (!page->IsLive()) continue;
    if (page->form_id == frame_form::kTabGroup) {
      group = page->id;
      continue;
    }
    if (page->form_id == frame_form::kHidden || page->form_id == frame_form::kFavorites) continue;
    if ((page->parent_id != kTopPage && page->parent_id != group) || (page->flags & PAGE_FLAG_EXCLUDED)) continue;
    visit(*page);
  }
}

void BuildTabList() {
  MENU_NODE* list = EditorNode(fav_key::kTabList);
  if (!list) return;
  ForEachTabPage(0, static_cast<UINT32>(gSetupData.pages.size()), [&](const PAGE_INFO& page) {
    if (!IsOfMainSetup(page)) return;
    auto data = std::make_unique<FORM_LINK_DATA>();
    data->form_id = page.form_id;
    if (page.formset_index < gSetupData.formsets.size()) data->formset = gSetupData.formsets[page.formset_index].guid;
    data->on_activate = OnTreeMapTabSelected;
    MENU_NODE& entry =
        AddNode(*list, Button, fav_key::kTab, ItemCategory::Graphical, graphical_item::kFormLink, std::move(data));
    entry.value_type = kText;
    entry.interactive = true;
  });
}

// The text that an entry shows for its control.
EFI_STRING_ID EntryTextOf(const CONTROL_INFO& control) {
  if (control.type == CONTROL_TYPE_SUBTITLE) {
    const EFI_STRING_ID title = GetIfrTitleId(control.Opcode());
    return title != 0 ? title : control.prompt_id;
  }
  return control.prompt_id;
}

std::unique_ptr<TREE_ITEM_DATA> EntryData(const ControlPtr& control, ListCallback callback) {
  auto data = std::make_unique<TREE_ITEM_DATA>();
  data->package = control->hii_handle;
  data->string = EntryTextOf(*control);
  data->control = control;
  data->on_list = callback;
  return data;
}

MENU_NODE* FindTreeMap(EFI_FORM_ID form_id) {
  MENU_NODE* maps = EditorNode(fav_key::kTreeMaps);
  for (MENU_NODE* map = maps ? maps->first_child : nullptr; map; map = map->next) {
    if (map->HasItem() && map->item->form_id == form_id) return map;
  }
  return nullptr;
}

MENU_NODE* ShownTreeMap() {
  MENU_NODE* maps = EditorNode(fav_key::kTreeMaps);
  for (MENU_NODE* map = maps ? maps->first_child : nullptr; map; map = map->next) {
    if (const CView* view = map->View(); view && view->IsVisible()) return map;
  }
  return nullptr;
}

// The entries of a page, below `parent`. `path` holds the pages from the tab down to this one: a link back to any of
// them is shown as a leaf, so that pages that lead to each other make a finite tree.
void AddTreeEntriesOnPath(MENU_NODE& parent, const PAGE_INFO& page, std::vector<PageId>& path) {
  const std::vector<ControlPtr> controls = page.controls;  // A driver's callback may change the page's own list.
  for (const ControlPtr& control : controls) {
    if (GetSpecialConditionValue(*control) == kRepeatedTemplate) continue;
    if (control->type == CONTROL_TYPE_LABEL || control->type == CONTROL_TYPE_TEXT ||
        control->type == CONTROL_TYPE_SUBTITLE || control->prompt_id == 0) {
      continue;
    }
    auto data = EntryData(control, OnTreeItemEvent);
    if (data->string == 0) continue;
    const PAGE_INFO* destination = nullptr;
    if (control->type == CONTROL_TYPE_SUBMENU && control->destination != page.id &&
        std::ranges::count(path, control->destination) == 0) {
      destination = GetPageInfo(control->destination);
      if (destination && (!destination->IsLive() || IsLeafForm(destination->form_id))) destination = nullptr;
    }
    // Only a link with entries below it looks like a branch: a link to a page that the tree leaves out shows as a leaf,
    // with no fold mark that would open nothing.
    data->has_children = destination != nullptr;
    const UINT32 key = data->has_children ? fav_key::kTreeBranch : fav_key::kTreeLeaf;
    MENU_NODE& entry = AddNode(parent, TreeNode, key, ItemCategory::Graphical, subtype::kEntry, std::move(data));
    entry.value_type = kText;
    entry.interactive = true;
    if (destination) {
      path.push_back(destination->id);
      AddTreeEntriesOnPath(entry, *destination, path);
      path.pop_back();
    }
  }
}

MENU_NODE* AddFavoriteEntryNode(const ControlPtr& control) {
  MENU_NODE* list = EditorNode(fav_key::kList);
  if (!list) return nullptr;
  MENU_NODE& entry = AddNode(*list, IconTextButton, fav_key::kEntry, ItemCategory::Graphical, subtype::kEntry,
                             EntryData(control, OnFavoriteEntryEvent));
  entry.value_type = kText;
  entry.interactive = true;
  return &entry;
}

void ApplyEditorLayout(MENU_NODE& node) { ApplyPropertyTable(node, kFavoritesLayout); }

// Makes and fills the widgets of nodes added to a page that has them already.
void ShowAddedNodes(MENU_NODE& parent) {
  if (!parent.widget.Get()) return;
  gPageChanging = true;
  CreateNodeWidgets(parent);
  InitNodeWidgets(parent, InitPass::Bind);
  InvalidateNodeTree(parent);
  ApplyDirtyLevel(parent);
  gPageChanging = false;
}

void InvalidateView(UINT32 key) {
  if (MENU_NODE* node = EditorNode(key); node && node->View()) node->View()->Invalidate();
}

// The entry of the favourites list that holds the focus.
MENU_NODE* FocusedFavoriteNode() {
  MENU_NODE* list = EditorNode(fav_key::kList);
  const CView* focused = CInputRouter::GetInstance().Focus().GetFocus();
  for (MENU_NODE* entry = list ? list->first_child : nullptr; entry; entry = entry->next) {
    for (const CView* view = focused; view; view = view->GetParent()) {
      if (view == entry->View()) return entry;
    }
  }
  return nullptr;
}

void TraceFavorite(const char* change, const CONTROL_INFO& control) {
  Trace("graphical setup: favourite %a: question %u \"%s\", %d listed\n", change, control.question_id,
        GetHiiString(control.hii_handle, control.prompt_id).value_or(u""), gFavoriteCount);
}

void SendToShownTreeFocus(KeyAction key) {
  MENU_NODE* map = ShownTreeMap();
  CView* map_view = map ? map->View() : nullptr;
  if (!map_view) return;
  CView* focused = CInputRouter::GetInstance().Focus().GetFocus();
  bool inside = false;
  for (const CView* view = focused; view; view = view->GetParent()) inside = inside || view == map_view;
  // A click on the tool bar took the focus: the entry of the tree that had it last, or the first, gets it back with
  // the key.
  if (!inside) {
    focused = map_view->GetRememberedFocus();
    if (!focused) focused = FirstFocusableIn(*map_view);
    if (focused) CApplication::GetInstance().SetFocus(focused);
  }
  if (focused) focused->OnKey(key);
}

// The tab whose tree is shown keeps the accent colour while the focus is elsewhere.
void MarkShownTab(EFI_FORM_ID form_id) {
  for (MENU_NODE* tab = EditorNode(fav_key::kTabList) ? EditorNode(fav_key::kTabList)->first_child : nullptr; tab;
       tab = tab->next) {
    CWidget* widget = tab->widget.Get();
    const auto* link = tab->HasItem() ? tab->item->DataAs<FORM_LINK_DATA>() : nullptr;
    if (!widget || !link) continue;
    const bool shown = link->form_id == form_id;
    const PropertyRecord look[] = {{Property::TextColor, shown ? kShownTabText : kTabText},
                                   {Property::Background, shown ? kShownTabBackground : 0u}};
    widget->ApplyProperties(look);
    widget->SetState(widget->GetState());
    widget->GetView()->Invalidate();
  }
}

}  // namespace

void BuildTreeMap(UINT32 first, UINT32 last) {
  MENU_NODE* maps = EditorNode(fav_key::kTreeMaps);
  if (!maps) return;
  ForEachTabPage(first, last, [&](const PAGE_INFO& page) {
    if (FindTreeMap(page.form_id)) return;
    MENU_NODE& map = AddNode(*maps, VerticalList, fav_key::kTreeMap, ItemCategory::Engine, 0);
    map.item->page_id = page.id;
    map.item->form_id = page.form_id;
    AddTreeEntries(map, page);
  });
}

void AddTreeEntries(MENU_NODE& parent, const PAGE_INFO& page) {
  std::vector<PageId> path{page.id};
  AddTreeEntriesOnPath(parent, page, path);
}

void ShowTreeMap(EFI_FORM_ID form_id) {
  MENU_NODE* maps = EditorNode(fav_key::kTreeMaps);
  if (!maps) return;
  for (MENU_NODE* map = maps->first_child; map; map = map->next) {
    if (CView* view = map->View()) view->SetVisible(false);
  }
  MENU_NODE* map = FindTreeMap(form_id);
  if (!map) {
    if (const PAGE_INFO* page = FindPageByFormId(form_id)) BuildTreeMap(page->id, page->id + 1);
    map = FindTreeMap(form_id);
    if (!map) return;
    ApplyEditorLayout(*map);
  }
  if (!map->widget.Get()) ShowAddedNodes(*maps);
  CView* view = map->View();
  if (!view) return;
  view->SetVisible(true);
  view->BringToFront();
  MarkShownTab(form_id);
  if (CView* first = FirstFocusableIn(*view)) CApplication::GetInstance().SetFocus(first);
  Trace("graphical setup: favourites editor shows the tree of form %u\n", form_id);
}

void RebuildFavoriteEntries() {
  MENU_NODE* list = EditorNode(fav_key::kList);
  if (!list) return;
  for (MENU_NODE* entry = list->first_child; entry;) {
    MENU_NODE* next = entry->next;
    DestroyNodeWidgets(*entry);
    RemoveChildNode(*list, *entry);
    entry = next;
  }
  list->first_child = nullptr;
  for (const FAVORITE_ENTRY& listed : ListedFavorites()) {
    if (const ControlPtr control = FindFavoriteControl(listed)) AddFavoriteEntryNode(control);
  }
  ApplyEditorLayout(*list);
  ShowAddedNodes(*list);
}

void AddFavorite(MENU_ITEM& tree_item) {
  const auto* data = tree_item.DataAs<PACKAGE_TEXT_DATA>();
  const ControlPtr control = data ? data->control : nullptr;
  const auto entry = control ? FavoriteOf(*control) : std::nullopt;
  if (!entry || IsListed(*entry)) return;
  if (AppendFavorite(*entry)) {
    TraceFavorite("added", *control);
    if (MENU_NODE* node = AddFavoriteEntryNode(control)) {
      ApplyPropertyTable(*node, kFavoritesLayout);
      MENU_NODE* list = EditorNode(fav_key::kList);
      ShowAddedNodes(*list);
      // The new entry comes into sight at the end of the list, and the focus stays in the tree.
      if (CView* list_view = list->View()) list_view->OnKey(kRevealListEnd);
    }
  }
  WriteFavoritesCleared(false);
}

bool RemoveFavoriteEntry(MENU_ITEM& item) {
  const auto* data = item.DataAs<PACKAGE_TEXT_DATA>();
  const auto entry = data && data->control ? FavoriteOf(*data->control) : std::nullopt;
  return entry && RemoveFavorite(*entry);
}

void RemoveSelectedFavorite() {
  MENU_NODE* list = EditorNode(fav_key::kList);
  MENU_NODE* entry = FocusedFavoriteNode();
  if (!list || !entry || !RemoveFavoriteEntry(*entry->item)) return;
  if (const auto* data = entry->item->DataAs<PACKAGE_TEXT_DATA>(); data && data->control) {
    TraceFavorite("removed", *data->control);
  }
  MENU_NODE* const next = entry->next;
  MENU_NODE* const previous = entry->previous;
  RemoveChildNode(*list, *entry);
  MENU_NODE* const focus = next ? next : previous;
  CView* const view = entry->View();
  if (CView* focus_view = focus ? focus->View() : nullptr) CApplication::GetInstance().SetFocus(focus_view);
  if (view) {
    view->SetVisible(false);
    DestroyNodeWidgets(*entry);
  }
  if (CView* list_view = list->View()) list_view->Relayout();
  InvalidateView(fav_key::kListArea);
}

void DeleteAllFavorites(MENU_ITEM&, const Value*) {
  WriteFavoritesCleared(true);
  MENU_NODE* list = EditorNode(fav_key::kList);
  if (!list) return;
  for (MENU_NODE* entry = list->first_child; entry;) {
    MENU_NODE* next = entry->next;
    RemoveFavoriteEntry(*entry->item);
    RemoveChildNode(*list, *entry);
    if (CView* view = entry->View()) view->SetVisible(false);
    DestroyNodeWidgets(*entry);
    entry = next;
  }
  // Entries that name no question on this board have no node, and go as well: the user asked for an empty list, and
  // "MyFav" must not keep questions that the list no longer shows.
  while (!ListedFavorites().empty()) RemoveFavorite(ListedFavorites().front());
  if (CView* list_view = list->View()) list_view->Relayout();
  InvalidateView(fav_key::kListArea);
  Trace("graphical setup: favourites deleted, %d listed\n", gFavoriteCount);
}

void OnRecoverDefaultFavorites(MENU_ITEM& item, const Value* data) {
  DeleteAllFavorites(item, data);
  MergeDefaultFavorites(true);
  RebuildFavoriteEntries();
  gFavoritesChanged = true;
  WriteFavoritesCleared(false);
  Trace("graphical setup: favourites recovered, %d listed\n", gFavoriteCount);
}

void OnFavoritesExit(MENU_ITEM&, const Value*) { ShowPage(gCurrentPage, gCurrentItem); }

// The tab is the editor's own and is not remembered as the frame's last tab: the frame gives the focus back to that
// item after a dialog or the language list, and an item of this page would not be found on the frame.
void OnTreeMapTabSelected(MENU_ITEM& item, const Value*) {
  if (const auto* link = item.DataAs<FORM_LINK_DATA>()) ShowTreeMap(link->form_id);
}

void OnTreeItemEvent(MENU_ITEM& item, INT32 code) {
  if (code != kFavoriteBodyAction) return AddFavorite(item);
  const auto* data = item.DataAs<PACKAGE_TEXT_DATA>();
  MENU_NODE* help = EditorNode(fav_key::kHelpText);
  if (!data || !data->control || !help || !help->HasItem()) return;
  const CONTROL_INFO& control = *data->control;
  std::u16string text;
  if (control.help_id != kNoText) text = GetHiiString(control.hii_handle, control.help_id).value_or(u"");
  if (CWidget* widget = help->widget.Get()) {
    widget->SetDisplayValue(std::move(text));
    widget->GetView()->Invalidate();
  }
}

void OnFavoriteEntryEvent(MENU_ITEM& item, INT32 code) {
  if (code != kFavoriteBodyAction) return RemoveSelectedFavorite();
  const auto* data = item.DataAs<PACKAGE_TEXT_DATA>();
  if (data && data->control) JumpToFavorite(*data->control);
}

void OnExpandCollapseAll(MENU_ITEM&, const Value*) {
  MENU_NODE* map = ShownTreeMap();
  CWidget* list = map ? map->widget.Get() : nullptr;
  if (!list) return;
  list->GetView()->BroadcastCommand(gTreeExpanded ? command::kCollapseAll : command::kExpandAll);
  if (CView* content = list->GetContentView()) content->SetTop(0);
  gTreeExpanded = !gTreeExpanded;
  // The label shows one of two texts of every language; rewriting its one text would leave it in English, and saying
  // "collapse all" over a folded tree when the editor is built again.
  if (MENU_NODE* label = EditorNode(fav_key::kExpandLabel); label && label->HasItem() && label->item->data) {
    label->item->data->text_or_value = gTreeExpanded ? str::kCollapseAll : str::kExpandAll;
    RaiseDirtyLevel(label->dirty, dirty::kText);
  }
  if (MENU_NODE* button = EditorNode(fav_key::kExpandAll)) {
    const ButtonImages images = gTreeExpanded ? kCollapseAllImages : kExpandAllImages;
    const PropertyRecord looks[] = {{Property::ImageIndex, images.normal},
                                    {Property::HoverImageIndex, images.hover},
                                    {Property::FocusedImageIndex, images.focused},
                                    {Property::HoverFocusedImageIndex, images.focused}};
    for (const PropertyRecord& look : looks) AppendProperty(button->properties, look);
    if (CWidget* widget = button->widget.Get()) {
      widget->ApplyProperties(looks);
      widget->SetState(widget->GetState());
    }
  }
  if (MENU_NODE* bar = EditorNode(fav_key::kToolBar)) {
    ApplyDirtyLevel(*bar);
    if (CView* view = bar->View()) view->Invalidate();
  }
}

void OnTreeCommand5(MENU_ITEM&, const Value*) { SendToShownTreeFocus(KeyAction::PageUp); }
void OnTreeCommand6(MENU_ITEM&, const Value*) { SendToShownTreeFocus(KeyAction::PageDown); }

void OpenFavoritesEditor() {
  if (!gFavoritesPage) return;
  InvalidateNodeTree(*gFavoritesPage);
  ShowPage(gFavoritesPage, static_cast<MENU_ITEM*>(nullptr));
  ShowTreeMap(frame_form::kStartTab);
}

void OnFavoritesButton(MENU_ITEM&, const Value* hover) {
  if (!ShowToolbarTooltip(hover, str::kFavoritesTip)) OpenFavoritesEditor();
}

void OnFavoritesHotKey() {
  if (gAdvancedFrame && GetShownPage() == gAdvancedFrame) OpenFavoritesEditor();
}

void LoadFavorites() {
  LoadStoredFavorites();
  FreeEditorPage();
  gFavoritesPage = BuildPageNodes(gEditorNodes, kEditorRecords, kFavoritesLayout, EditorItem);
  if (gFavoritesPage) {
    BuildTabList();
    if (const PAGE_INFO* main = FindPageByFormId(frame_form::kStartTab)) BuildTreeMap(main->id, main->id + 1);
    for (const FAVORITE_ENTRY& listed : ListedFavorites()) {
      if (const ControlPtr control = FindFavoriteControl(listed)) AddFavoriteEntryNode(control);
    }
    ApplyEditorLayout(*gFavoritesPage);
  }
  gFavoritesChanged = true;
}
