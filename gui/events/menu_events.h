// The one event callback of every interactive node, and the navigation state that it keeps. A value committed on an
// engine control goes into the engine's working cache and on to the control's driver; a value on a graphical item
// goes to the page that built it; Esc leaves a page or a popup; keys that no widget used go to the function keys.
// Nothing here writes NVRAM: values reach storage only when the user saves.
#pragma once

#include <array>

#include "engine/records.h"
#include "gui/menu/menu_types.h"
#include "platform/protocols/key_code_input.h"
#include "platform/uefi/text_console.h"
#include "toolkit/widgets/widget_events.h"

// The form of the board's first tab, shown until the graphical setup says otherwise.
inline constexpr EFI_FORM_ID kFirstTabFormId = 10004;

// The form of the engine page that the user is on (its page id is the engine's gCurrentPageId).
inline EFI_FORM_ID gCurrentFormId = kFirstTabFormId;

// Whether ticks on the advanced frame read the shown engine page again. Off while a date or time popup is open, so
// that a refreshing control does not overwrite the page under it.
inline bool gRefreshTicksEnabled = true;

// Turns a widget's event into its effect; the user data is the widget's MENU_ITEM.
void OnMenuItemEvent(uintptr_t user_data, WIDGET_EVENT& event);

// The function keys of the graphical setup. The text-mode engine reads the same rows, and only it reads the flag.
using HotKeyHandler = void (*)();
struct HOTKEY_ENTRY {
  EFI_INPUT_KEY key;
  UINT32 shift_state;
  HotKeyHandler handler;
  UINT32 flag;
};
inline constexpr size_t kHotKeyCount = 11;
extern const std::array<HOTKEY_ENTRY, kHotKeyCount> gHotKeyTable;

// Runs the handler of every row whose key and shift state the record matches. Always false.
bool DispatchHotKey(const KEY_RECORD& key);

// The handlers of the function keys, each of the page or dialog that it opens.
void OnFavoritesHotKey();          // F3
void OnModeToggleHotKey();         // F7
void OnBootMenuHotKey();           // F8
void OnScreenshotHotKey();         // F12
void OnFanPageHotKey();            // F6
void OnSaveAndResetHotKey();       // F10
void OnPreviousValuesHotKey();     // F2
void OnOptimizedDefaultsHotKey();  // F5
void OnGeneralHelpHotKey();        // F1
void OnEscapeHotKey();             // Esc

// Acts on an activated REF control bound to a special variable: a boot, an exit action, a notice to its driver.
// True when it handled the activation.
bool HandleSpecialControl(CONTROL_INFO& control, MENU_ITEM& item);

// Makes a page node the current page and shows it, with the focus on the entry of the page's form.
void OpenPageNode(MENU_NODE& page, const PAGE_INFO& info);
// Opens the live page node of that engine page; nothing when there is none.
void OpenParentPage(PageId id);
// LeavePageByActionRequest, which the engine calls after a driver asked to leave the form, is in engine/host.h.

// What the user typed into a field of the date and time page, corrected into the range of the field: the year
// within 1998 to 2097, the day within its month (again after the month or the year changed), a time field past its
// end back to 0.
void StoreEditedTimeField(EFI_TIME& time, ItemSubtype field, UINT16 typed);
