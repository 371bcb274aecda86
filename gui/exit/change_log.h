// The change log: before "Save & reset" the user sees every setup question whose value differs from what it was when
// the setup was entered, as "Prompt [Old]->[New]". Confirming writes that list under a time stamp into "BiosEventLog",
// which the "Last Modified" page shows again later.
#pragma once

#include <string>
#include <vector>

#include "engine/records.h"
#include "gui/menu/menu_types.h"

// The vendor GUID of the setup's own variables: "BiosEventLog" and the favourites' "MyFav".
inline constexpr EFI_GUID kSetupVendorGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");
inline constexpr const CHAR16* kBiosEventLogName = u"BiosEventLog";
inline constexpr const CHAR16* kFavoritesName = u"MyFav";

// The lines of the last list fill, without two equal ones.
inline std::vector<std::u16string> gChangeLines;

// What the next "Save & reset" writes into "BiosEventLog": a time-stamp line and the change lines, each ended by NUL.
// Each list fill replaces it, so only what is still changed at the confirmation is logged.
inline std::u16string gPendingLog;

// At most this many lines are listed on either page.
inline constexpr size_t kMaxListedLines = 255;

// The roots of the two pages; null until built.
inline MENU_NODE* gSaveResetPage = nullptr;
inline MENU_NODE* gLastModifiedPage = nullptr;

// The node key of the "Save & reset" page's Ok button, which takes the focus when the page opens.
inline constexpr UINT32 kSaveResetOkKey = 40978;

void BuildSaveResetPage();
// Fills the change list on kFillListTexts; other requests are ignored.
void OnChangeListEvent(MENU_ITEM& item, INT32 request);
// Fills gChangeLines and replaces gPendingLog.
void BuildChangeList();
// The "Save & reset" page's Ok button.
void SaveAndResetConfirmed(MENU_ITEM& item, const Value* data);

// The advanced frame's "Last Modified" button.
void OnLastModifiedButton(MENU_ITEM& item, const Value* data);
void BuildLastModifiedPage();
void OnLastModifiedListEvent(MENU_ITEM& item, INT32 request);

bool IsChangeListed(const std::u16string& line);

// The lines of a "BiosEventLog" value: each up to its NUL, and never past the value's end.
std::vector<std::u16string> SplitEventLog(Bytes stored);
