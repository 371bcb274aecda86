// Puts a page on screen: its widgets are reused when they exist under the page layer and made otherwise, the focus
// moves, and one view timer is kept aimed at the shown page.
#pragma once

#include "gui/menu/menu_types.h"
#include "toolkit/core/timer_service.h"
#include "toolkit/host.h"

// The parent of every page; the session entry makes it.
inline Weak<CView> gPageLayer;

inline MENU_NODE* gShownPage = nullptr;
inline MENU_ITEM* gShownPageItem = nullptr;
// While a page switch or a page's own rebuild runs.
inline bool gPageChanging = false;
// The display language changed: the next refresh does every static page.
inline bool gLanguageChanged = false;

// The one view timer of the shown page, which ticks its page container. The timer service hands out handles rather
// than slot indexes: TimerHandle::None stands where no timer was free.
inline bool gPageTimerStarted = false;
inline TimerHandle gPageTimer = TimerHandle::None;
inline constexpr uint32_t kPageTimerTicks = 10;
inline constexpr uint32_t kPageTimerId = 0;

// ShowPage(page, item) of toolkit/host.h takes the item as the widgets' user data.
inline void ShowPage(MENU_NODE* page, MENU_ITEM* focus) { ShowPage(page, reinterpret_cast<uintptr_t>(focus)); }
