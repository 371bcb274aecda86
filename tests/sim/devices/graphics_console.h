// The display adapter: graphics output over a frame buffer that tests can look at.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/device_path.h"
#include "platform/uefi/graphics.h"
#include "tests/sim/bound_protocol.h"

namespace sim {

struct Resolution {
  UINT32 width;
  UINT32 height;
  bool operator==(const Resolution&) const = default;
};

struct Area {
  size_t x;
  size_t y;
  size_t width;
  size_t height;
  bool operator==(const Area&) const = default;
};

// Construct it after the TextConsole: like a console splitter, that then carries the graphics output too. Text does not
// appear among the pixels.
class GraphicsConsole {
 public:
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  struct Transfer {
    EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation;
    Area area;  // What was written on the screen; for EfiBltVideoToBltBuffer, what was read.
    EFI_STATUS status;
  };

  // Starts in the first mode.
  explicit GraphicsConsole(std::vector<Resolution> modes = {
                               {800, 600}, {640, 480}, {1024, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}});

  EFI_HANDLE Handle() const { return handle_; }
  EFI_GRAPHICS_OUTPUT_PROTOCOL* Protocol() { return &protocol_; }
  Resolution Size() const { return modes_[mode_.Mode]; }

  // Colours are 0xRRGGBB.
  uint32_t ColorAt(size_t x, size_t y) const;
  size_t Count(uint32_t color, Area area) const;
  size_t Count(uint32_t color) const { return Count(color, {0, 0, Size().width, Size().height}); }
  std::span<const Pixel> Pixels() const { return {frame_.get(), size_t{Size().width} * Size().height}; }

  // Every Blt, the refused ones included, and every mode that was set.
  const std::vector<Transfer>& Transfers() const { return transfers_; }
  void ForgetTransfers() { transfers_.clear(); }
  const std::vector<Resolution>& ModeChanges() const { return mode_changes_; }

  // Writes <build folder>/screens/<name>.png and returns that path.
  std::string SavePng(const std::string& name) const;

 private:
  EFI_STATUS QueryMode(UINT32 mode, UINTN* info_size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS SetMode(UINT32 mode);
  EFI_STATUS Blt(Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN source_x, UINTN source_y,
                 UINTN destination_x, UINTN destination_y, UINTN width, UINTN height, UINTN delta);

  EFI_STATUS Move(Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, Area source, Area destination,
                  size_t delta);
  bool OnScreen(Area area) const;
  Pixel* RowOf(Area area, size_t row) const { return &frame_[(area.y + row) * Size().width + area.x]; }

  Bound<EFI_GRAPHICS_OUTPUT_PROTOCOL, GraphicsConsole> protocol_{this};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{};
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
  EFI_HANDLE handle_ = nullptr;
  DevicePath path_;
  std::vector<Resolution> modes_;
  std::unique_ptr<Pixel[]> frame_;
  std::vector<Transfer> transfers_;
  std::vector<Resolution> mode_changes_;
};

}  // namespace sim
