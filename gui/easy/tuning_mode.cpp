// The easy page's system tuning mode: byte 438 of "Setup", which the page shows with its pictures and changes with
// its arrows, and the two overclocking settings that each mode stands for. A change of those settings elsewhere makes
// the mode "Customized".
#include <array>

#include "engine/setup_data.h"
#include "engine/variables/cache.h"
#include "gui/easy/easy_looks.h"
#include "gui/easy/easy_state.h"
#include "gui/menu/binding.h"
#include "gui/menu/tree.h"
#include "gui/system/live_readouts.h"
#include "platform/variables/overclock.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/widgets/animated_image.h"
#include "toolkit/widgets/widget.h"

UINT8 gTuningMode = 0;
UINT8 gTuningModeCount = kTuningModes;

namespace {

constexpr UINT8 kNotYet = 0xFF;

// Power Saving, Normal, Optimal, Customized: the text and colour of the mode button and the two pictures.
struct TuningLook {
  EFI_STRING_ID text;
  UINT16 large_picture;
  UINT16 small_picture;
  UINT32 color;
};
using easy_image::kFirstTuningDial, easy_image::kFirstTuningMode;
constexpr std::array<TuningLook, kTuningModes> kTuningLooks = {{
    {str::kEasyPowerSaving, kFirstTuningDial, kFirstTuningMode, 0xff6ce55a},
    {str::kEasyNormal, kFirstTuningDial + 1, kFirstTuningMode + 1, 0xffffffff},
    {str::kEasyOptimal, kFirstTuningDial + 2, kFirstTuningMode + 2, 0xffff0037},
    {str::kEasyCustomized, kFirstTuningDial + 3, kFirstTuningMode + 3, 0xff1cecfe},
}};

// The overclocking settings of each mode; Customized keeps what the user set.
struct OcPair {
  UINT8 power_saving;
  UINT8 performance_boost;
  bool operator==(const OcPair&) const = default;
};
constexpr std::array<OcPair, 3> kModeSettings = {{{1, 0}, {0, 0}, {0, 1}}};

// The mode shown last, and the overclocking pair that the shown mode stands for.
UINT8 gShownMode = kNotYet;
std::optional<OcPair> gCachedOcPair;

// A byte of a variable's working copy. A store shorter than the byte has it absent: it reads 0 and is not written,
// so that the store keeps its size.
struct WorkingByte {
  const CHAR16* name;
  const EFI_GUID& guid;
  size_t offset;

  UINT8 Read() const {
    const auto index = FindVariable(name, guid);
    const Buffer value = index ? GetCachedVariable(*index) : Buffer();
    return offset < value.size() ? value[offset] : 0;
  }
  // The user's change, which the save writes. It goes through the engine's value setting rather than straight into
  // the working copy, so that the setup knows that there is a change to save or to ask about on leaving.
  bool Write(UINT8 byte) const {
    const auto index = FindVariable(name, guid);
    if (!index || offset >= GetCachedVariable(*index).size()) return false;
    return !EFI_ERROR(SetVariableValue(*index, static_cast<UINT32>(offset), BytesOf(byte)));
  }
};

constexpr WorkingByte kTuningByte = {kSetupVariableName, kSetupVariableGuid, offsetof(SETUP_VARIABLE, tuning_mode)};
constexpr WorkingByte kPowerSavingByte = {kOverclockSettingsName, kOverclockSettingsGuid,
                                          offsetof(OVERCLOCK_SETTINGS_VARIABLE, power_saving)};
constexpr WorkingByte kPerformanceBoostByte = {kOverclockSettingsName, kOverclockSettingsGuid,
                                               offsetof(OVERCLOCK_SETTINGS_VARIABLE, performance_boost)};

OcPair ReadOcPair() { return {kPowerSavingByte.Read(), kPerformanceBoostByte.Read()}; }

bool OptimalBarred(const TuningPlatform& platform) {
  return (platform.kind == kPlatformChannelSelect && platform.flag == 1) || platform.kind == kPlatformIndexedChannels;
}

bool PowerSavingBarred(const TuningPlatform& platform) {
  return platform.kind == kPlatformIndexedChannelsSwapped || platform.family_17_model_08;
}

TuningPlatform ThisPlatform() {
  TuningPlatform platform;
  ReadPlatformKind(&platform.kind, &platform.flag);
  platform.family_17_model_08 = IsFamily17Model08Cpu();
  return platform;
}

void ShowPicture(UINT32 key, UINT16 picture, bool fade) {
  auto* image = WidgetOfKind<CAnimatedImage>(EasyNode(key), WidgetKind::AnimatedImage);
  if (!image) return;
  image->SetImage(picture);
  if (fade) image->StartTransition();
  image->GetView()->Invalidate();
}

void ShowModeButton(const TuningLook& look) {
  MENU_NODE* node = EasyNode(easy_key::kTuningModeButton);
  if (!node || !node->HasItem()) return;
  node->item->data->text_or_value = look.text;
  RaiseDirtyLevel(node->dirty, dirty::kText);
  if (CWidget* widget = node->widget.Get()) {
    const PropertyRecord colours[] = {{Property::TextColor, look.color},
                                      {Property::FocusedTextColor, look.color},
                                      {Property::HoverTextColor, look.color},
                                      {Property::HoverFocusedTextColor, look.color}};
    widget->ApplyProperties(colours);
    widget->GetView()->Invalidate();
  }
}

}  // namespace

UINT8 PreviousTuningMode(UINT8 mode, UINT8 count, const TuningPlatform& platform) {
  if (mode == 0) return static_cast<UINT8>(OptimalBarred(platform) ? count - 3 : count - 2);
  UINT8 previous = mode - 1;
  if (previous == 0 && PowerSavingBarred(platform)) previous = 2;
  if (previous == 2 && OptimalBarred(platform)) previous = 1;
  return previous;
}

UINT8 NextTuningMode(UINT8 mode, UINT8 count, const TuningPlatform& platform) {
  const UINT8 highest = static_cast<UINT8>(OptimalBarred(platform) ? count - 3 : count - 2);
  UINT8 next = mode < highest ? mode + 1 : 0;
  if (next == 0 && PowerSavingBarred(platform)) next = 1;
  return next;
}

EFI_STATUS GetSystemTuningMode(UINT8* mode, UINT8* count) {
  if (mode) *mode = kTuningByte.Read();
  if (count) *count = kTuningModes;
  return EFI_SUCCESS;
}

void SetSystemTuningMode(UINT8 mode) {
  if (kTuningByte.Read() == mode || !kTuningByte.Write(mode)) return;
  ApplyTuningModeToOcSettings(mode);
  gResetRequired = true;
}

void ApplyTuningModeToOcSettings(UINT8 mode) {
  if (mode >= kModeSettings.size()) return;
  const OcPair pair = kModeSettings[mode];
  kPowerSavingByte.Write(pair.power_saving);
  kPerformanceBoostByte.Write(pair.performance_boost);
  gCachedOcPair = ReadOcPair();
}

void CheckTuningModeOverride() {
  const OcPair now = ReadOcPair();
  if (!gCachedOcPair) gCachedOcPair = now;
  // The pair read first stays the reference, so that a discard of the change ends "Customized" again.
  if (now == *gCachedOcPair) return;
  if (kTuningByte.Read() != static_cast<UINT8>(TuningMode::Customized)) {
    kTuningByte.Write(static_cast<UINT8>(TuningMode::Customized));
  }
}

// After the defaults are loaded, their pair is what the loaded mode stands for.
void SyncTuningModeCache() { gCachedOcPair = ReadOcPair(); }

void ReadTuningMode() {
  UINT8 mode = 0;
  UINT8 count = kTuningModes;
  GetSystemTuningMode(&mode, &count);
  gTuningModeCount = count;
  gTuningMode = std::min<UINT8>(mode, count - 1);
}

void RefreshTuningDisplay() {
  if (gShownMode == kNotYet) {
    ReadTuningMode();
  } else if (gShownMode == gTuningMode) {
    return;
  }
  const bool fade = gShownMode != kNotYet;
  const TuningLook& look = kTuningLooks[std::min<size_t>(gTuningMode, kTuningLooks.size() - 1)];
  ShowModeButton(look);
  ShowPicture(easy_key::kTuningLargePicture, look.large_picture, fade);
  ShowPicture(easy_key::kTuningSmallPicture, look.small_picture, fade);
  // The toolkit delivers no application messages, so there is no pending one to dispatch here: the invalidated
  // widgets are drawn with the next frame.
  gShownMode = gTuningMode;
  if (gEasyPage) ApplyDirtyLevel(*gEasyPage);
}

void OnTuningPrevious(MENU_ITEM&, const Value*) {
  gTuningMode = PreviousTuningMode(gTuningMode, gTuningModeCount, ThisPlatform());
  RefreshTuningDisplay();
}

void OnTuningNext(MENU_ITEM&, const Value*) {
  gTuningMode = NextTuningMode(gTuningMode, gTuningModeCount, ThisPlatform());
  RefreshTuningDisplay();
}

void ResetTuningState() {
  gShownMode = kNotYet;
  gCachedOcPair.reset();
}
