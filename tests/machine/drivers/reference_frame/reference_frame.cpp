// The unit in which the setup's drawing is measured: a plain frame drawn straight through Skia, the way a screen
// of rows would be drawn without the toolkit. Once the consoles are connected it draws that frame a number of times
// at 1024x768, traces what each cost in time-stamp-counter ticks, and hands the screen back as it found it.
#include <SkBitmap.h>
#include <SkCanvas.h>
#include <SkGradientShader.h>

#include <optional>

#include "board/events.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "platform/services.h"
#include "platform/uefi/graphics.h"
#include "toolkit/text/font_table.h"

namespace {

// Finds a 1024x768 mode, switches to it if needed, and times a loop that paints a frame into a
// memory bitmap and copies it to the screen. The paint and the bitmap are set up once before the
// loop, so the ticks cover only drawing and copying. Fonts are loaded and the mode is changed
// before the loop, and both are undone after it, whether or not the drawing succeeded.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRows = 18;
constexpr int kFrames = 12;  // The first warms the glyph cache; the others show the spread.
constexpr SkColor kTop = 0xff182430;
constexpr SkColor kBottom = 0xff05080c;
constexpr SkColor kRowColor = 0xff24323f;
constexpr SkColor kAccent = 0xff1cecfe;

constexpr std::u16string_view kTexts[] = {
    u"Boot Option #1 [SATA Disk 1]",
    u"Fast Boot [Enabled]",
    u"Full Screen Logo Display [Disabled]",
    u"Bootup NumLock State [On]",
    u"System Language [English]",
    u"System Date [Tue 12/29/2026]",
    u"CPU Configuration",
    u"Memory Frequency [Auto]",
    u"SATA Mode Selection [AHCI]",
    u"Onboard LAN Controller [Enabled]",
    u"USB Legacy Support [Enabled]",
    u"Restore AC Power Loss [Power Off]",
    u"CPU Fan Speed 1250 RPM",
    u"System Temperature +34 C",
    u"Administrator Password [Not Installed]",
    u"Secure Boot [Disabled]",
    u"Save Changes and Reset",
    u"Discard Changes and Exit",
};
static_assert(std::size(kTexts) == kRows);

// Only an exact match of both sizes counts. A mode that the firmware will not describe is skipped
// rather than ending the search.
std::optional<UINT32> FindMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& screen, int width, int height) {
  for (UINT32 mode = 0; mode < screen.Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(screen.QueryMode(&screen, mode, &size, &info))) continue;
    // Frees the description on every way out of the pass, including the return of a match.
    const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owned(info);
    if (static_cast<int>(info->HorizontalResolution) == width && static_cast<int>(info->VerticalResolution) == height) {
      return mode;
    }
  }
  return std::nullopt;
}

void DrawFrame(SkCanvas& canvas, const SkPaint& text) {
  // Both ends have x = 0, so the gradient runs straight down from kTop to kBottom. The rectangle
  // covers the whole bitmap in opaque colours, so nothing of the previous frame shows through.
  const SkPoint ends[] = {{0, 0}, {0, kHeight}};
  const SkColor colors[] = {kTop, kBottom};
  SkPaint background;
  background.setShader(SkGradientShader::MakeLinear(ends, colors, nullptr, 2, SkShader::kClamp_TileMode));
  canvas.drawRect(SkRect::MakeWH(kWidth, kHeight), background);

  SkPaint row;
  row.setAntiAlias(true);
  row.setColor(kRowColor);
  for (int i = 0; i < kRows; ++i) {
    // Rows start 41 pixels apart and are 35 high, which leaves gaps of 6. The last one, i = 17,
    // runs from 12 + 697 = 709 to 744 and still fits in 768.
    const SkScalar top = SkIntToScalar(12 + i * 41);
    canvas.drawRoundRect(SkRect::MakeXYWH(24, top, 816, 35), 6, 6, row);
    // Skia takes the length in bytes, not characters, and reads them as UTF-16 because of the
    // encoding set on the paint. The y it gets is the baseline, 23 pixels below the top of the
    // row.
    const Bytes line = ElementBytes(kTexts[i]);
    canvas.drawText(line.data(), line.size(), 40, top + 23, text);
  }
}

bool DrawFrames(EFI_GRAPHICS_OUTPUT_PROTOCOL& screen) {
  SkBitmap bitmap;
  if (!bitmap.tryAllocN32Pixels(kWidth, kHeight)) return false;
  SkCanvas canvas(bitmap);
  SkPaint text;
  text.setTypeface(ChooseTypeface(std::nullopt));
  text.setTextEncoding(SkPaint::kUTF16_TextEncoding);
  text.setTextSize(14);
  text.setAntiAlias(true);
  text.setColor(kAccent);
  // A firmware pixel is four bytes in the order blue, green, red, reserved. The cast relies on
  // Skia's native 32-bit format having the same layout.
  auto* pixels = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(bitmap.getPixels());
  for (int frame = 0; frame < kFrames; ++frame) {
    const uint64_t start = hardware::ReadTimeStampCounter();
    DrawFrame(canvas, text);
    // The copy is part of the measured time. The last argument is the length of a bitmap row in
    // bytes, not pixels.
    const EFI_STATUS status =
        screen.Blt(&screen, pixels, EfiBltBufferToVideo, 0, 0, 0, 0, kWidth, kHeight, bitmap.rowBytes());
    // Taken before the status check and the trace, so that the cost of tracing stays out of the
    // figure.
    const uint64_t ticks = hardware::ReadTimeStampCounter() - start;
    if (EFI_ERROR(status)) return false;
    Trace("reference frame: drawn in %lu ticks\n", ticks);
  }
  return true;
}

Event gConsolesConnected;

void EFIAPI DrawAndReturn(EFI_EVENT, void*) {
  gConsolesConnected.Close();
  auto* screen = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  // A missing graphics output and a missing mode both end up as an empty result and take the same
  // failure path.
  const auto mode = screen ? FindMode(*screen, kWidth, kHeight) : std::nullopt;
  if (!mode) return Trace("reference frame: failed: no %ux%u mode\n", kWidth, kHeight);
  // Read before SetMode, which changes this field; otherwise there would be no mode to go back to.
  const UINT32 previous = screen->Mode->Mode;
  if (*mode != previous) screen->SetMode(screen, *mode);
  LoadGuiFonts();
  // The paint that holds the typeface is local to DrawFrames, so it is gone before the fonts are
  // released.
  const bool drawn = DrawFrames(*screen);
  ReleaseGuiFonts();
  if (*mode != previous) screen->SetMode(screen, previous);
  Trace("reference frame: %a\n", drawn ? "done" : "failed");
}

}  // namespace

EFI_STATUS ReferenceFrameEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return gConsolesConnected.CreateInGroup(board::kConsolesConnectedGroup, TPL_CALLBACK, DrawAndReturn);
}
