#include "engine/graphics/graphics_screen.h"

#include "engine/host.h"
#include "platform/protocols/post_bitmap.h"
#include "platform/services.h"
#include "platform/uefi/device_path.h"

namespace {

// Positions in the source image are 8.8 fixed-point numbers.
constexpr int kOne = 256;

struct Sample {
  size_t near;
  size_t far;
  int weight;  // Of `far`.
};

Sample SampleAt(size_t position, size_t source_size, size_t destination_size) {
  const size_t fixed = position * (source_size * kOne / destination_size);
  return {fixed / kOne, std::min(fixed / kOne + 1, source_size - 1), static_cast<int>(fixed % kOne)};
}

int Blend(int near, int far, int weight) { return near * kOne + (far - near) * weight; }

}  // namespace

EFI_HANDLE FindDisplayHandle() {
  // The console splitter offers the protocol even without a display; only a real device has a path.
  for (const EFI_HANDLE handle : HandlesWith(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)) {
    if (HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) return handle;
  }
  return nullptr;
}

void LocateGraphicsOutput() {
  gGraphicsOutput = FindDisplayHandle() ? LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr;
}

void ClearGraphicsScreen() {
  if (!gGraphicsOutput) return;
  const auto& mode = *gGraphicsOutput->Mode->Info;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  gGraphicsOutput->Blt(gGraphicsOutput, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
                       mode.VerticalResolution, 0);
}

std::optional<PixelImage> ReadGraphicsScreen() {
  LocateGraphicsOutput();
  if (!gGraphicsOutput) return std::nullopt;
  const auto& mode = *gGraphicsOutput->Mode->Info;
  PixelImage copy(mode.HorizontalResolution, mode.VerticalResolution);
  const EFI_STATUS status = gGraphicsOutput->Blt(gGraphicsOutput, copy.pixels.data(), EfiBltVideoToBltBuffer, 0, 0, 0,
                                                 0, copy.width, copy.height, 0);
  if (EFI_ERROR(status)) return std::nullopt;
  return copy;
}

void WriteGraphicsScreen(const PixelImage& copy) {
  if (!gGraphicsOutput) return;
  gGraphicsOutput->Blt(gGraphicsOutput, const_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(copy.pixels.data()),
                       EfiBltBufferToVideo, 0, 0, 0, 0, copy.width, copy.height, 0);
}

EFI_STATUS ShowProtocolBitmap() {
  auto* owner = LocateProtocol<POST_BITMAP_PROTOCOL>();
  if (!owner) return EFI_NOT_FOUND;
  const UINT8* image = nullptr;
  UINTN size = 0, x = 0, y = 0;
  if (const EFI_STATUS status = owner->GetImage(owner, &image, &size, &x, &y); EFI_ERROR(status)) return status;
  if (image && size >= 2 && image[0] == 'B' && image[1] == 'M') DrawBmpImageAt({image, size}, x, y);
  return owner->Proceed(owner);
}

void ScaleImageBilinear(const PixelImage& source, PixelImage& destination) {
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;
  if (source.pixels.empty() || destination.pixels.empty()) return;

  for (size_t y = 0; y < destination.height; ++y) {
    const Sample rows = SampleAt(y, source.height, destination.height);
    for (size_t x = 0; x < destination.width; ++x) {
      const Sample columns = SampleAt(x, source.width, destination.width);
      for (const auto channel : {&Pixel::Blue, &Pixel::Green, &Pixel::Red}) {
        const auto across = [&](size_t row) {
          return Blend(source.At(columns.near, row).*channel, source.At(columns.far, row).*channel, columns.weight);
        };
        destination.At(x, y).*channel = Blend(across(rows.near), across(rows.far), rows.weight) / (kOne * kOne);
      }
    }
  }
}
