// Favourites: the user's own list of setup questions. The editor page "My Favorite & Shortcut" (F3) shows the tabs of
// the advanced frame, a tree of every question reachable from the chosen tab, and the list; the frame's My Favorites
// tab edits the listed questions. The list lives in memory for the whole graphical setup and reaches "MyFav" only when
// the user saves and resets; "CheckFavDelAll" remembers at once that the user emptied it, so that the built-in
// defaults stay away.
#pragma once

#include <vector>

#include "gui/menu/menu_types.h"
#include "platform/bytes.h"

// One question of the list, as "MyFav" stores it: an array of these, with no header.
#pragma pack(push, 1)
struct FAVORITE_ENTRY {
  UINT16 key;      // The control's key within its form.
  UINT16 sub_key;  // Tells the copies of a template apart.
  UINT16 form_id;  // Of the page that holds the control.

  bool operator==(const FAVORITE_ENTRY&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(FAVORITE_ENTRY) == 6 && offsetof(FAVORITE_ENTRY, sub_key) == 2 &&
              offsetof(FAVORITE_ENTRY, form_id) == 4);

inline constexpr CHAR16 kFavoritesVariableName[] = u"MyFav";
inline constexpr CHAR16 kFavoritesClearedVariableName[] = u"CheckFavDelAll";
inline constexpr EFI_GUID kFavoritesVendorGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");

// The list has room for what was stored and this many more; it never grows beyond.
inline constexpr size_t kFavoriteRoom = 100;

// The list: its size is its room, its first gFavoriteCount entries are the questions. Null before the first load.
extern std::vector<FAVORITE_ENTRY>* gFavoriteList;
extern INT32 gFavoriteCount;
// Set by every change of the list; the My Favorites tab then builds its rows again.
extern bool gFavoritesChanged;
// The editor page's root, once built.
extern MENU_NODE* gFavoritesPage;

// The entries of a stored "MyFav": every whole entry, in order; a trailing part entry is dropped.
std::vector<FAVORITE_ENTRY> ParseFavorites(Bytes stored);

// The control that an entry names, or null when it names none that can be shown.
ControlPtr FindFavoriteControl(const FAVORITE_ENTRY& entry);

// Merges the built-in favourites that this board has into the list, in the order of the pages, passing over those
// listed already. With `recovering` the user asked for them; otherwise only a run without a stored list gets them.
void MergeDefaultFavorites(bool recovering);
// The merge at the setup's entry.
void BuildDefaultFavorites();
// Loads "MyFav" unless the list exists, and builds the editor page with the main tab's tree and the list's entries.
void LoadFavorites();

// The editor's actions.
void AddFavorite(MENU_ITEM& tree_item);
bool RemoveFavoriteEntry(MENU_ITEM& item);
void RemoveSelectedFavorite();
void DeleteAllFavorites(MENU_ITEM& item, const Value* data);
void OnRecoverDefaultFavorites(MENU_ITEM& item, const Value* data);
void OnFavoritesExit(MENU_ITEM& item, const Value* data);
void ShowTreeMap(EFI_FORM_ID form_id);
void BuildTreeMap(UINT32 first, UINT32 last);
void AddTreeEntries(MENU_NODE& parent, const PAGE_INFO& page);
void RebuildFavoriteEntries();

// Item callbacks of the editor. The entries hear 0 for their add or remove mark (Enter, Delete or a click on it) and
// 3 for the body of a favourite (F4 or a click on it).
void OnTreeMapTabSelected(MENU_ITEM& item, const Value* data);
void OnTreeItemEvent(MENU_ITEM& item, INT32 code);
void OnFavoriteEntryEvent(MENU_ITEM& item, INT32 code);
void OnExpandCollapseAll(MENU_ITEM& item, const Value* data);
void OnTreeCommand5(MENU_ITEM& item, const Value* data);
void OnTreeCommand6(MENU_ITEM& item, const Value* data);

// The My Favorites tab: its rows are the listed questions with their live values.
void BuildFavoritesTabContent(MENU_NODE& body);

// The advanced frame's favourites button, which opens the editor, and its My Favorites tab.
void OnFavoritesButton(MENU_ITEM& item, const Value* hover);
void FavoritesTabSelected(MENU_ITEM& tab, const Value* data);
