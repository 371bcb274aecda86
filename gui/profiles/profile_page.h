// The settings-profile page: whole sets of setup values kept in files on a USB drive. Another driver opens it and
// makes and reads the bytes of the profiles through its callback; the page moves them between that callback and the
// ".REZ" files of the chosen folder, and writes readable listings of the current settings beside them.
#pragma once

#include <string>

#include "gui/menu/menu_types.h"
#include "gui/settings_profiles.h"

// The page's root, rebuilt on every launch; and the folder shown, "fs1:\dir\" with a backslash after each name.
inline MENU_NODE* gProfilePage = nullptr;
inline std::u16string gProfilePath;

// Room for the folder's path, its terminator included; a name that would not fit is refused.
inline constexpr size_t kProfilePathCapacity = 350;
// Room for a typed file name, without its terminator.
inline constexpr size_t kProfileNameLength = 20;

void PrepareProfilePage();
void BuildProfilePage();
// Lists the folder of gProfilePath: its subfolders and its profiles.
void ListProfileFiles();

// The two lists' callbacks: kFillListTexts asks for the texts, -2 is Esc on the list, any other index a chosen row.
void OnProfileDriveEvent(MENU_ITEM& item, INT32 index);
void OnProfileFileEvent(MENU_ITEM& item, INT32 index);
// The root's callback, on every key that no widget used: F2, Ctrl+F2 and Esc.
void OnProfilePageKey(MENU_ITEM& item, const Value* data);
void OnProfileExitButton(MENU_ITEM& item, const Value* data);
void ConfirmProfileExit();
