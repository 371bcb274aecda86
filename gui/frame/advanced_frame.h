// The advanced mode: one frame with the clock and toolbar, the tabs of the engine's top-level pages, the page area,
// the help line, the hardware-monitor panel and the bottom bar. Each engine page becomes a subtree of the page list the
// first time it is needed; this module opens pages, moves between them and keeps the panel's readings current.
#pragma once

#include "engine/host.h"
#include "gui/menu/menu_types.h"
#include "gui/pages/advanced_frame.h"
#include "platform/print.h"

// Own ids of the frame's page table that other pages name.
namespace frame_record {
inline constexpr UINT32 kRoot = 28672;
inline constexpr UINT32 kSmallLogo = 28676;         // Left out when the "Setup" variable hides the logo.
inline constexpr UINT32 kTabPageContainer = 28695;  // The tabs, the shown page and the help line.
inline constexpr UINT32 kTab = 28697;
inline constexpr UINT32 kPageBody = 28700;
}  // namespace frame_record

// Node keys of the frame that other pages look for.
namespace frame_key {
inline constexpr UINT32 kTabPageContainer = 30743;
inline constexpr UINT32 kTabBar = 30744;
inline constexpr UINT32 kTab = 30745;
inline constexpr UINT32 kBackButton = 30746;
inline constexpr UINT32 kPageList = 30747;
inline constexpr UINT32 kPage = 30748;
inline constexpr UINT32 kPageBackground = 30749;
inline constexpr UINT32 kPageBody = 30750;
inline constexpr UINT32 kHelpLine = 30753;
inline constexpr UINT32 kMonitorPanel = 30754;
inline constexpr UINT32 kMonitorColumn = 30755;
}  // namespace frame_key

// Graphical subtypes of the frame's own items.
namespace frame_item {
inline constexpr ItemSubtype kTabPageContainer = 0x10010;
inline constexpr ItemSubtype kTabBar = 0x1000F;
inline constexpr ItemSubtype kClock = 0x10015;
inline constexpr ItemSubtype kMonitorPanel = 0x10019;
inline constexpr ItemSubtype kBackButton = 0x10018;
inline constexpr ItemSubtype kRow = 0x10012;  // A back row, which has no data.
}  // namespace frame_item

// The form ids of the main setup form set that the frame treats on its own.
namespace frame_form {
inline constexpr EFI_FORM_ID kStartTab = 10004;
inline constexpr EFI_FORM_ID kTabGroup = 10001;  // Its page only groups the tabs below it.
inline constexpr EFI_FORM_ID kHidden = 10005;
inline constexpr EFI_FORM_ID kFavorites = 10003;
inline constexpr EFI_FORM_ID kMonitor = 10009;
inline constexpr EFI_FORM_ID kTool = 10013;
inline constexpr EFI_FORM_ID kSystemInfo = 10075;
inline constexpr EFI_FORM_ID kTuning = 10393;
}  // namespace frame_form

// Refresh intervals count in ticks of half a second; dates and times tick faster so that the seconds keep up.
inline constexpr UINT8 kDateTimeRefreshDivisor = 5;
inline constexpr UINT8 kRefreshDivisor = 10;

// What a tab holds: the form link that names it, and the pages that it opens.
struct TAB_ITEM_DATA : FORM_LINK_DATA {
  PageId page_to_open = kTopPage;  // The tab's own page at first, then the last page opened under it.
  PageId own_page = kTopPage;
  PageId parent_page = kTopPage;
};

// The value type of an indicator mark beside a control.
inline constexpr ValueType kIndicatorMark = static_cast<ValueType>(117);

// A reading of the hardware-monitor panel: its text id and the sensor that it shows.
struct MONITOR_ROW_DATA : ITEM_DATA {
  UINT32 sensor = 0;
};

// How the shown page was reached last.
enum class NavigationKind : UINT8 { Forward = 0, BackRow = 1, FavoritesTab = 2 };

// The engine page shown before gShownEnginePage; it only slides out.
inline MENU_NODE* gPreviousEnginePage = nullptr;
inline NavigationKind gLastNavigation = NavigationKind::Forward;
// While SelectTabByFormId gives a tab the focus: the tab's callback then starts no slide.
inline bool gTabSelectionInProgress = false;
// The item to focus when the user comes back from the easy page.
inline MENU_ITEM* gAdvancedReturnItem = nullptr;
// The tab that was selected last; the language list returns to it.
inline MENU_ITEM* gLastTabItem = nullptr;
// The FAQ popups of the advanced frame and of the easy page.
inline MENU_NODE* gFaqPopup = nullptr;
inline MENU_NODE* gQyFaqPopup = nullptr;
// Which reading of the panel the next refresh tick takes, 0 to kMonitorRefreshRows - 1.
inline constexpr UINT8 kMonitorRefreshRows = 11;
inline UINT8 gMonitorRefreshPosition = 0;

// Builds the frame, without the engine pages; once for each run of the graphical setup. Each page's tree is built when
// it is first opened (BuildSetupPageTree), once the frame has its widgets, so that the page gets its own only then.
void BuildAdvancedFrame();
// Releases the frame's widgets, nodes and items, when the graphical setup ends.
void FreeAdvancedFrame();

// The page nodes of the engine pages whose index lies in [first, last), with their rows. A page that has a node keeps
// it.
void BuildSetupPageTree(UINT32 first, UINT32 last);

// The page-list child for that engine page, passing over removed pages; null when there is none.
MENU_NODE* FindPageNode(PageId page);
// The first page-list child whose form id is that; null when there is none.
MENU_NODE* FindPageNodeByFormId(EFI_FORM_ID form_id);

// OpenSetupPage (engine/host.h) shows an engine page in the page list and builds its tree on first use.

// Item callbacks of the frame.
void OnTabSelected(MENU_ITEM& tab, const Value* data);
void OnBackButton(MENU_ITEM& item, const Value* data);
// `data` holds 1 when the row loses the focus and 0 when it gains it.
void OnControlRowFocus(MENU_ITEM& item, const Value* data);
// Null data on activation, 0 when the pointer enters and 1 when it leaves.
void OnFaqButton(MENU_ITEM& item, const Value* hover);
void OnHotKeysButton(MENU_ITEM& item, const Value* hover);
void OnQyModeButton(MENU_ITEM& item, const Value* data);
void RefreshHardwareMonitorRow(MENU_ITEM& item, const Value* data);

// The tooltip of a toolbar button: shown near the pointer on entering, sent back on leaving. True when `hover` was a
// pointer event, which the button's own action then ignores.
bool ShowToolbarTooltip(const Value* hover, EFI_STRING_ID text);

// Gives the focus to the tab of that form, which opens it without a slide.
void SelectTabByFormId(EFI_FORM_ID form_id);

// Steps of a page switch.
void HideTabPages();
void StopPageSlides();
void AnimatePageSwitch();
void UpdateTabForPage(PageId page);

// Control rows as the engine pages and the favourites page have them; `form_id` is that of the control's own page.
void AppendControlRow(MENU_NODE& body, const ControlPtr& control, EFI_FORM_ID form_id);

// Formats (at most 1024 characters) and stores the text as string `id` in every language of the package.
EFI_STATUS SetHiiStringList(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string_view format,
                            FormatArguments arguments);
template <typename... Arguments>
EFI_STATUS SetHiiStringPrintf(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string_view format,
                              const Arguments&... arguments) {
  return SetHiiStringList(package, id, format, {FormatArgument::Of(arguments)...});
}

void BuildHardwareMonitorPanel();
void BuildFaqPopup();
void BuildQyFaqPopup();
void FreeFaqPopups();
