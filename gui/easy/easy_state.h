// What the parts of the easy page share: its tuning mode, its memory profile, its boot priority list, and the
// choices behind them, which the host tests check apart from the screen.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "gui/menu/menu_types.h"
#include "platform/bytes.h"
#include "platform/variables/setup.h"

// The root of the page while the setup runs; null before the first entry.
extern MENU_NODE* gEasyPage;

// Own ids and node keys of the page's records that its parts look for.
namespace easy_record {
inline constexpr UINT32 kRoot = 45056;
inline constexpr UINT32 kLogo = 45060;  // Left out when the "Setup" variable hides the logo.
inline constexpr UINT32 kTuningSection = 45148;
inline constexpr UINT32 kBootSection = 45168;
inline constexpr UINT32 kBootList = 45172;
}  // namespace easy_record

namespace easy_key {
inline constexpr UINT32 kRoot = 47104;
inline constexpr UINT32 kLowerFan = 47110;  // The fan pictures.
inline constexpr UINT32 kUpperFan = 47111;
inline constexpr UINT32 kLanguageButton = 47122;
inline constexpr UINT32 kTemperatureRow = 47137;
inline constexpr UINT32 kTemperatureGraph = 47139;
inline constexpr UINT32 kVoltageRow = 47141;
inline constexpr UINT32 kMemoryProfile = 47162;
inline constexpr UINT32 kFanRows = 47180;
inline constexpr UINT32 kFanRow = 47181;
inline constexpr UINT32 kFanSpinner = 47182;
inline constexpr UINT32 kFanName = 47183;
inline constexpr UINT32 kFanSpeed = 47184;
inline constexpr UINT32 kFanGraph = 47187;
inline constexpr UINT32 kTuningSmallPicture = 47195;
inline constexpr UINT32 kTuningLargePicture = 47199;
inline constexpr UINT32 kTuningModeButton = 47209;
inline constexpr UINT32 kBootList = 47216;
}  // namespace easy_key

// The tuning mode, as the page shows it until the user leaves the page.
extern UINT8 gTuningMode;
extern UINT8 gTuningModeCount;
inline constexpr UINT8 kTuningModes = 4;

// What decides which modes the arrows offer: the platform's kind and its flag, and whether the processor is the one
// that cannot save power that way.
struct TuningPlatform {
  UINT8 kind = 0;
  UINT8 flag = 0;
  bool family_17_model_08 = false;
};
UINT8 PreviousTuningMode(UINT8 mode, UINT8 count, const TuningPlatform& platform);
UINT8 NextTuningMode(UINT8 mode, UINT8 count, const TuningPlatform& platform);

EFI_STATUS GetSystemTuningMode(UINT8* mode, UINT8* count);
void SetSystemTuningMode(UINT8 mode);
void ApplyTuningModeToOcSettings(UINT8 mode);
void CheckTuningModeOverride();
void SyncTuningModeCache();
void ReadTuningMode();
void RefreshTuningDisplay();
// The arrows, the mode button and the pictures.
void OnTuningPrevious(MENU_ITEM& item, const Value* data);
void OnTuningNext(MENU_ITEM& item, const Value* data);
// Forgets what the page last showed and read, for a new run of the setup.
void ResetTuningState();

// The memory profile's combo box: its options' text ids and the chosen one.
struct MemoryProfileChoice {
  std::vector<EFI_STRING_ID> options;
  UINT16 selection = 0;
};
// The options for the protocol's answer (0 without the protocol).
std::vector<EFI_STRING_ID> MemoryProfileOptions(UINT8 kinds);
void RefreshMemoryProfile(bool forced);
void OnMemoryProfileChanged(MENU_ITEM& item, const Value* data);
// What the combo box offers now.
const MemoryProfileChoice& CurrentMemoryProfileChoice();

// The boot priority list: one entry for each listed option of the cached "BootOrder".
void BuildBootPriorityList();
void FreeBootPriorityList();
void CopyQyBootOrderToCache();
void FreeQyBootOrder();
void OnSwitchAllBootItems(MENU_ITEM& item, const Value* data);
void OnBootPriorityItemFocus(MENU_ITEM& item, const Value* data);
// The list's report after a drag: the shown entries' option numbers in their new order.
void OnBootPriorityReordered(MENU_ITEM& item, const Value* data);
// The edited order, slot for slot as the cache holds "BootOrder"; empty while the user has moved nothing.
const std::vector<UINT16>& QyBootOrder();
// The slots of `order` that the list shows: not 0xFFFF, and an option that exists, is active and is not hidden.
std::vector<size_t> ListedBootSlots(std::span<const UINT16> order);
// `order` with its `listed` slots filled with `moved` in turn; the other slots keep their numbers. Nothing when the
// report does not hold exactly the listed numbers.
std::optional<std::vector<UINT16>> PermuteListedSlots(std::span<const UINT16> order, std::span<const size_t> listed,
                                                      std::span<const UINT16> moved);
// Gives each entry's widget its option number as its tag, and the list the order it stands for.
void TagBootPriorityEntries();

// The fans' profiles built afresh, with the CPU fan's curves in a plot of that size: the record of the fan graph.
// Nothing when there are no profiles.
std::optional<Buffer> EasyFanCurveRecord(int plot_width, int plot_height);

// The widget of a node that the factory made as `kind`.
template <typename Widget>
Widget* WidgetOfKind(MENU_NODE* node, WidgetKind kind) {
  return node && node->widget_kind == kind ? static_cast<Widget*>(node->widget.Get()) : nullptr;
}
MENU_NODE* EasyNode(UINT32 key);
MENU_NODE* EasyRecord(UINT32 own_id);
// The page's layout table.
std::span<const LAYOUT_PROPERTY> EasyPageLayout();

// Frees the page when the setup ends.
void FreeEasyPage();
