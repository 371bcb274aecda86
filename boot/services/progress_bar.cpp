// The progress bar that the firmware shows on the logo screen.

#include <algorithm>

#include "boot/post_services.h"
#include "boot/services/ui_provider.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/host.h"
#include "engine/post_progress.h"
#include "engine/post_status.h"

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBlack = {};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kSilver = {0xC0, 0xC0, 0xC0, 0};
constexpr size_t kBorder = 2;

void Fill(EFI_GRAPHICS_OUTPUT_BLT_PIXEL color, size_t x, size_t y, size_t width, size_t height) {
  gGraphicsOutput->Blt(gGraphicsOutput, &color, EfiBltVideoFill, 0, 0, x, y, width, height, 0);
}

}  // namespace

void DrawPostProgressBar() {
  POST_PROGRESS_RECORD& bar = gPostProgress;
  bar.filled_width += bar.step_width;
  if (!bar.drawable || bar.width == 0 || bar.filled_width > bar.width || !IsLogoShown()) return;
  LocateGraphicsOutput();
  if (!gGraphicsOutput) return;

  Fill(bar.background, bar.left, bar.top, bar.width, bar.height);
  Fill(bar.fill, bar.left, bar.top, bar.filled_width, bar.height);
  // A thicker border would reach outside the bar, and at the screen's edge outside the frame buffer.
  const size_t border = std::min<size_t>({kBorder, bar.width, bar.height});
  Fill(bar.border, bar.left, bar.top, bar.width, border);
  Fill(bar.border, bar.left, bar.top + bar.height - border, bar.width, border);
  Fill(bar.border, bar.left, bar.top, border, bar.height);
  Fill(bar.border, bar.left + bar.width - border, bar.top, border, bar.height);
}

EFI_STATUS EFIAPI StartPostProgress(UINTN left, UINTN top, UINTN width, UINTN height, UINTN steps) {
  if (const auto* provider = BindPostUiProvider()) return provider->UiStartProgress(left, top, width, height, steps);
  if (steps == 0) return EFI_INVALID_PARAMETER;
  gPostProgress = {.left = left,
                   .top = top,
                   .width = width / steps * steps,
                   .height = height,
                   .background = kBlack,
                   .border = kSilver,
                   .fill = kSilver,
                   .step_width = width / steps,
                   .filled_width = gPostProgress.filled_width,  // A second bar goes on where the first one stopped.
                   .drawable = false,
                   .started = true};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI AdvancePostProgress() {
  if (const auto* provider = BindPostUiProvider()) return provider->UiAdvanceProgress();
  if (!gPostProgress.started) return EFI_UNSUPPORTED;
  DrawPostProgressBar();
  return EFI_SUCCESS;
}
