// What the parts of the favourites share among themselves: the list's steps, and the editor's nodes.
#pragma once

#include <optional>
#include <span>

#include "gui/favorites/favorites.h"

// The special-condition value of a template that the setup repeats for each item of a list; no favourite names one.
inline constexpr UINT16 kRepeatedTemplate = 0xFFFF;

// The listed entries, the first gFavoriteCount of the list.
std::span<FAVORITE_ENTRY> ListedFavorites();
bool IsListed(const FAVORITE_ENTRY& entry);
// False when the entry is listed already or the list is full.
bool AppendFavorite(const FAVORITE_ENTRY& entry);
// Moves the later entries down by one; false when the entry is not listed.
bool RemoveFavorite(const FAVORITE_ENTRY& entry);
// The entry that names `control`, found by its page.
std::optional<FAVORITE_ENTRY> FavoriteOf(const CONTROL_INFO& control);
// Reads "MyFav" into a new list, unless there is one.
void LoadStoredFavorites();
void WriteFavoritesCleared(bool cleared);

// The data of a tree entry and of a favourite entry: the text of the control, and whether the entry has children.
struct TREE_ITEM_DATA : PACKAGE_TEXT_DATA {
  bool has_children = false;
};

// What an entry reports for its body, as against its mark.
inline constexpr INT32 kFavoriteBodyAction = 3;

// Shows the advanced frame at the page of `control`, with the focus on its value.
void JumpToFavorite(const CONTROL_INFO& control);

// Opens the editor over the advanced frame.
void OpenFavoritesEditor();
