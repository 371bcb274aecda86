#include "tests/sim/devices/graphics_console.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/owners.h"
#include "tests/sim/devices/paths.h"
#include "tests/sim/devices/png.h"

namespace sim {
namespace {

constexpr UINT8 kPciSlot = 1;

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(Resolution size) {
  return {0, size.width, size.height, PixelBlueGreenRedReserved8BitPerColor, {}, size.width};
}

uint32_t ColorOf(const GraphicsConsole::Pixel& pixel) { return pixel.Red << 16 | pixel.Green << 8 | pixel.Blue; }

}  // namespace

GraphicsConsole::GraphicsConsole(std::vector<Resolution> modes)
    : path_(PciPath(kPciSlot, 0)), modes_(std::move(modes)) {
  protocol_.QueryMode = Method<&GraphicsConsole::QueryMode>::Call;
  protocol_.SetMode = Method<&GraphicsConsole::SetMode>::Call;
  protocol_.Blt = Method<&GraphicsConsole::Blt>::Call;
  protocol_.Mode = &mode_;
  mode_.MaxMode = static_cast<UINT32>(modes_.size());
  mode_.Info = &info_;
  mode_.SizeOfInfo = sizeof(info_);
  SetMode(0);
  mode_changes_.clear();

  const RaisedTpl raised(TPL_NOTIFY);
  InstallProtocol(handle_, path_.Get());
  InstallProtocol(handle_, protocol_.Interface());
  if (gST->ConsoleOutHandle) InstallProtocol(gST->ConsoleOutHandle, protocol_.Interface());
}

uint32_t GraphicsConsole::ColorAt(size_t x, size_t y) const {
  if (!OnScreen({x, y, 1, 1})) throw std::out_of_range("the pixel is off the screen");
  return ColorOf(*RowOf({x, y, 1, 1}, 0));
}

size_t GraphicsConsole::Count(uint32_t color, Area area) const {
  if (!OnScreen(area)) throw std::out_of_range("the area is off the screen");
  size_t count = 0;
  for (size_t y = 0; y < area.height; ++y) {
    const Pixel* row = RowOf(area, y);
    for (size_t x = 0; x < area.width; ++x) count += ColorOf(row[x]) == color;
  }
  return count;
}

std::string GraphicsConsole::SavePng(const std::string& name) const {
  const auto path = std::filesystem::path(BUILD_DIR) / "screens" / (name + ".png");
  std::filesystem::create_directories(path.parent_path());
  const Buffer png = EncodePng(Pixels(), Size().width);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::ssize(png));
  return path;
}

EFI_STATUS GraphicsConsole::QueryMode(UINT32 mode, UINTN* info_size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (!info_size || !info || mode >= modes_.size()) return EFI_INVALID_PARAMETER;
  *info = CopyToPool<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION>(BytesOf(Describe(modes_[mode]))).release();
  *info_size = sizeof(**info);
  return *info ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS GraphicsConsole::SetMode(UINT32 mode) {
  if (mode >= modes_.size()) return EFI_UNSUPPORTED;
  mode_.Mode = mode;
  info_ = Describe(Size());
  frame_ = std::make_unique<Pixel[]>(size_t{Size().width} * Size().height);
  mode_.FrameBufferBase = reinterpret_cast<uintptr_t>(frame_.get());
  mode_.FrameBufferSize = Pixels().size_bytes();
  mode_changes_.push_back(Size());
  return EFI_SUCCESS;
}

EFI_STATUS GraphicsConsole::Blt(Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN source_x,
                                UINTN source_y, UINTN destination_x, UINTN destination_y, UINTN width, UINTN height,
                                UINTN delta) {
  const Area source{source_x, source_y, width, height};
  const Area destination{destination_x, destination_y, width, height};
  const EFI_STATUS status = Move(buffer, operation, source, destination, delta ? delta : width * sizeof(Pixel));
  transfers_.push_back({operation, operation == EfiBltVideoToBltBuffer ? source : destination, status});
  return status;
}

// An area that leaves the screen is refused, not clipped. The bounds of the caller's buffer are ASan's to watch.
EFI_STATUS GraphicsConsole::Move(Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, Area source,
                                 Area destination, size_t delta) {
  const bool reads_screen = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool writes_screen = operation != EfiBltVideoToBltBuffer;
  if (operation > EfiBltVideoToVideo || source.width == 0 || source.height == 0) return EFI_INVALID_PARAMETER;
  if ((reads_screen && !OnScreen(source)) || (writes_screen && !OnScreen(destination))) return EFI_INVALID_PARAMETER;

  const auto buffer_row = [=](Area area, size_t row) {
    return reinterpret_cast<uint8_t*>(buffer) + (area.y + row) * delta + area.x * sizeof(Pixel);
  };
  const std::vector<Pixel> fill =
      operation == EfiBltVideoFill ? std::vector(source.width, *buffer) : std::vector<Pixel>();
  const bool bottom_first = destination.y > source.y;  // For areas of the screen that overlap.
  for (size_t i = 0; i < source.height; ++i) {
    const size_t row = bottom_first ? source.height - 1 - i : i;
    const void* from = fill.data();
    if (reads_screen) from = RowOf(source, row);
    if (operation == EfiBltBufferToVideo) from = buffer_row(source, row);
    void* to = writes_screen ? static_cast<void*>(RowOf(destination, row)) : buffer_row(destination, row);
    std::memmove(to, from, source.width * sizeof(Pixel));
  }
  return EFI_SUCCESS;
}

bool GraphicsConsole::OnScreen(Area area) const {
  return Fits(area.x, area.width, Size().width) && Fits(area.y, area.height, Size().height);
}

}  // namespace sim
