#include "tests/drawing/sample.h"

#include <SkBitmap.h>
#include <SkCanvas.h>
#include <SkCodec.h>
#include <SkGradientShader.h>
#include <SkStream.h>
#include <SkTypeface.h>

#include "platform/services.h"
#include "platform/uefi/graphics.h"

namespace sample {
namespace {

constexpr SkColor kBackground = 0xff101820;
constexpr SkColor kAccent = 0xff1cecfe;

constexpr std::u16string_view kLines[] = {
    u"Save changes and reset", u"Enregistrer et redémarrer", u"儲存變更並重新啟動",
    u"保存更改并重新启动",     u"変更を保存してリセット",    u"Änderungen übernehmen",
    u"Guardar configuración",  u"Сохранить изменения",       u"변경 사항 저장",
};

// Three pixels: red, green, blue.
constexpr uint8_t kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
                            0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x94,
                            0x82, 0x83, 0xE3, 0x00, 0x00, 0x00, 0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
                            0xCF, 0xC0, 0xC0, 0x00, 0xC6, 0x00, 0x0E, 0xFB, 0x02, 0xFE, 0x09, 0x1C, 0x16, 0x34, 0x00,
                            0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

bool DrawLines(SkCanvas& canvas, Bytes font) {
  const sk_sp<SkTypeface> typeface(SkTypeface::CreateFromStream(new SkMemoryStream(font.data(), font.size())));
  if (!typeface) return false;
  SkPaint paint;
  paint.setTypeface(typeface);
  paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
  paint.setTextSize(22);
  paint.setAntiAlias(true);
  paint.setColor(kAccent);
  SkScalar baseline = 0;
  for (const auto line : kLines) {
    const Bytes text = ElementBytes(line);
    if (!paint.containsText(text.data(), text.size())) return false;
    canvas.drawText(text.data(), text.size(), 10, baseline += 32, paint);
  }
  return true;
}

bool DrawPng(SkCanvas& canvas) {
  const std::unique_ptr<SkCodec> codec(SkCodec::NewFromStream(new SkMemoryStream(kPng, sizeof(kPng))));
  SkBitmap picture;
  if (!codec || !picture.tryAllocPixels(codec->getInfo().makeColorType(kN32_SkColorType))) return false;
  if (codec->getPixels(picture.info(), picture.getPixels(), picture.rowBytes()) != SkCodec::kSuccess) return false;
  canvas.drawBitmapRect(picture, SkRect::MakeXYWH(360, 0, 120, 40), nullptr);
  return true;
}

void DrawGradient(SkCanvas& canvas) {
  const SkPoint ends[] = {{10, 0}, {470, 0}};
  const SkColor colors[] = {kAccent, SK_ColorTRANSPARENT};
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setShader(SkGradientShader::MakeLinear(ends, colors, nullptr, 2, SkShader::kClamp_TileMode));
  canvas.drawRoundRect(SkRect::MakeLTRB(10, 310, 470, 350), 12, 12, paint);
}

}  // namespace

bool Draw(Bytes font) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(kWidth, kHeight);
  SkCanvas canvas(bitmap);
  canvas.clear(kBackground);
  DrawGradient(canvas);
  if (!DrawLines(canvas, font) || !DrawPng(canvas)) return false;

  auto* screen = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  auto* pixels = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(bitmap.getPixels());
  return screen && !EFI_ERROR(screen->Blt(screen, pixels, EfiBltBufferToVideo, 0, 0, 0, 0, kWidth, kHeight, 0));
}

}  // namespace sample
