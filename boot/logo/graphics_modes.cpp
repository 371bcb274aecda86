#include "boot/logo/graphics_modes.h"

#include "engine/graphics/graphics_screen.h"
#include "platform/owners.h"
#include "platform/uefi/device_path.h"
#include "platform/variables.h"
#include "platform/variables/engine_settings.h"

namespace {

constexpr ScreenSize kFallbackSize = {1024, 768};

// The display's choice never falls on the mode of this number.
constexpr UINT32 kNoMode = 255;

struct GraphicsMode {
  UINT32 number;
  ScreenSize size;
};

ScreenSize SizeOf(const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& info) {
  return {info.HorizontalResolution, info.VerticalResolution};
}

// From the last to the first, because the later of two equally good modes wins.
std::vector<GraphicsMode> ListModesBackwards() {
  std::vector<GraphicsMode> modes;
  for (UINT32 number = gGraphicsOutput->Mode->MaxMode; number-- > 0;) {
    UINTN info_size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(gGraphicsOutput->QueryMode(gGraphicsOutput, number, &info_size, &info))) continue;
    const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owner(info);
    modes.push_back({number, SizeOf(*info)});
  }
  return modes;
}

size_t Distance(size_t a, size_t b) { return a > b ? a - b : b - a; }

// The size in the first detailed timing, if the display says that this is its native one.
std::optional<ScreenSize> NativeSize(const EFI_EDID_ACTIVE_PROTOCOL& display) {
  constexpr size_t kFeatures = 24, kWidthLow = 56, kWidthHigh = 58, kHeightLow = 59, kHeightHigh = 61;
  constexpr UINT8 kFirstTimingIsNative = 0x02;

  const UINT8* edid = display.Edid;
  if (!edid || display.SizeOfEdid < kEdidBlockSize || !(edid[kFeatures] & kFirstTimingIsNative)) return std::nullopt;
  const auto twelve_bits = [&](size_t low, size_t high) -> size_t { return (edid[high] & 0xF0) << 4 | edid[low]; };
  const ScreenSize size = {twelve_bits(kWidthLow, kWidthHigh), twelve_bits(kHeightLow, kHeightHigh)};
  if (size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

std::optional<UINT32> BestModeFor(std::optional<ScreenSize> native) {
  const auto modes = ListModesBackwards();
  const auto find = [&](auto suits) -> std::optional<UINT32> {
    for (const GraphicsMode& mode : modes) {
      if (mode.number != kNoMode && suits(mode.size)) return mode.number;
    }
    return std::nullopt;
  };
  if (native) {
    const auto has_native_shape = [&](ScreenSize size) {
      return size.width * native->height == size.height * native->width;
    };
    if (const auto exact = find([&](ScreenSize size) { return size == native; })) return exact;
    if (const auto similar = find(has_native_shape)) return similar;
  }
  return find([](ScreenSize size) { return size == kFallbackSize; });
}

std::optional<LogoMode> StoredLogoMode() {
  const auto settings = ReadVariableAs<ENGINE_SETTINGS_VARIABLE>(kEngineSettingsName, kEngineSettingsGuid);
  return settings ? std::optional(settings->logo_mode) : std::nullopt;
}

}  // namespace

ScreenSize GetGraphicsResolution() { return gGraphicsOutput ? SizeOf(*gGraphicsOutput->Mode->Info) : ScreenSize{}; }

void SetClosestGraphicsMode(ScreenSize wanted) {
  if (!gGraphicsOutput) return;
  const auto modes = ListModesBackwards();
  const auto closest = std::ranges::min_element(modes, {}, [&](const GraphicsMode& mode) {
    return Distance(mode.size.width, wanted.width) + Distance(mode.size.height, wanted.height);
  });
  if (closest != modes.end()) gGraphicsOutput->SetMode(gGraphicsOutput, closest->number);
}

void SelectGraphicsModeFromEdid() {
  LocateGraphicsOutput();
  if (!gGraphicsOutput) return;
  const auto* display = HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(FindDisplayHandle());
  if (display && !IsScaledLogoChosen()) return ClearGraphicsScreen();

  if (const auto mode = BestModeFor(display ? NativeSize(*display) : std::nullopt)) {
    gGraphicsOutput->SetMode(gGraphicsOutput, *mode);
    ClearGraphicsScreen();
  }
}

void RestoreLogoResolution() {
  if (!gGraphicsOutput || !gGraphicsOutput->Mode || !gLogoScreenSize) return;
  if (GetGraphicsResolution() != gLogoScreenSize) SetClosestGraphicsMode(*gLogoScreenSize);
}

bool IsScaledLogoChosen() { return StoredLogoMode() == LogoMode::ScaledLogo; }
