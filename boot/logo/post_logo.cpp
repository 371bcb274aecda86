#include "boot/logo/post_logo.h"

#include "boot/logo/logo_table.h"
#include "boot/post_services.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/text/hii_strings.h"
#include "platform/firmware_file.h"
#include "platform/owners.h"
#include "platform/protocols/oem_badging.h"
#include "platform/variables.h"
#include "platform/variables/setup.h"
#include "resources/string_ids.h"

namespace {

constexpr EFI_GUID kBoardLogoFile = Guid("7BB28B99-61BB-11D5-9A5D-0090273FC14D");
constexpr EFI_GUID kLargePromptFile = Guid("88EAB212-C64F-4DE0-B83C-0DBE614EEACC");

constexpr ScreenSize kLargeScreen = {3840, 2160};
constexpr UINTN kPromptMargin = 60;
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kPromptGrey = {0x98, 0x98, 0x98, 0};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBlack = {};

// The pictures that together make the logo.
struct LogoPass {
  void Draw(Bytes file, ImagePlacement placement) {
    // A later change of mode would wipe out what is drawn already.
    const ImageFit unscaled = std::exchange(first, false) ? ImageFit::ChangeMode : ImageFit::AsItIs;
    const DrawResult result = DrawPostImage(file, placement, scaled ? ImageFit::Scale : unscaled);
    failed |= EFI_ERROR(result.status);
    if (result.drawn) AddLogoBounds(*result.drawn);
  }

  void AddLogoBounds(ScreenRectangle added) {
    const ScreenRectangle old = bounds.value_or(added);
    bounds = {std::min(old.left, added.left), std::min(old.top, added.top), std::max(old.right, added.right),
              std::max(old.bottom, added.bottom)};
  }

  bool scaled = true;
  bool first = true;
  bool failed = false;
  std::optional<ScreenRectangle> bounds;
};

void DrawBoardLogo(LogoPass& pass) {
  const auto logo = ReadFirmwareSection(kBoardLogoFile, EFI_SECTION_RAW);
  if (!logo) return;
  pass.scaled = IsScaledLogoChosen();
  if (pass.scaled) SelectGraphicsModeFromEdid();
  pass.Draw(*logo, {pass.scaled ? ImageAlignment::CenterTop : ImageAlignment::Center});
}

void DrawBadges(OEM_BADGING_PROTOCOL& badging, LogoPass& pass) {
  for (UINT32 number = 0;; ++number) {
    UINT32 instance = number;  // Some drivers advance it themselves.
    UINT32 format = 0;
    UINT8* image = nullptr;
    UINTN size = 0;
    ImagePlacement at = {};
    if (EFI_ERROR(badging.GetImage(&badging, &instance, &format, &image, &size, &at.alignment, &at.x, &at.y))) return;
    const PoolPtr<UINT8> owner(image);
    pass.Draw(image ? Bytes(image, size) : Bytes(), at);
  }
}

bool IsLargeScreen() {
  const ScreenSize screen = GetGraphicsResolution();
  return screen.width >= kLargeScreen.width || screen.height >= kLargeScreen.height;
}

UINT8 PromptSetting() {
  const auto setup = ReadVariableAs<SETUP_VARIABLE>(kSetupVariableName, kSetupVariableGuid);
  return setup ? setup->show_setup_prompt : 0;
}

void ShowSetupPrompt() {
  if (IsLargeScreen() || PromptSetting() != 1) return;
  ShowLogoScreenText(EngineText(str::kPressDelOrF2).c_str(), 0, kPromptMargin, ImageAlignment::CenterBottom,
                     kPromptGrey, kBlack);
}

}  // namespace

void ShowPostLogo() {
  LocateGraphicsOutput();
  if (!gGraphicsOutput) return;

  LogoPass pass;
  DrawBoardLogo(pass);
  for (const EFI_HANDLE handle : HandlesWith(OEM_BADGING_PROTOCOL::kGuid)) {
    if (auto* badging = HandleProtocol<OEM_BADGING_PROTOCOL>(handle)) DrawBadges(*badging, pass);
  }
  if (!pass.failed) {
    if (pass.scaled && pass.bounds) InstallBootLogoTable(*pass.bounds);
    ShowSetupPrompt();
  }
  gLogoScreenSize = GetGraphicsResolution();
}

void DrawLogoAgainOn4kMode() {
  LocateGraphicsOutput();
  if (!IsLargeScreen() || PromptSetting() == 0) return;
  if (const auto picture = ReadFirmwareSection(kLargePromptFile, EFI_SECTION_RAW)) {
    DrawPostImage(*picture, {ImageAlignment::CenterBottom}, ImageFit::ChangeMode);
  }
}
