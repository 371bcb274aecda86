// Programs the board's code flash: a CFI chip, one byte wide, that the firmware runs from and that starts at the
// reset vector's end of memory. The variable store is another chip below it and is never touched.
#pragma once

#include <functional>
#include <optional>

#include "platform/bytes.h"

namespace board {

inline constexpr EFI_PHYSICAL_ADDRESS kCodeFlashBase = 0xFFC84000;
inline constexpr size_t kCodeFlashSize = 0x37C000;
// One step of progress: the blocks in it are erased, programmed and read back before the next begins. The utility
// repaints its progress bar after each, so a few dozen steps keep the bar moving without slowing the write down.
inline constexpr size_t kFlashStepSize = 128 * 1024;
inline constexpr size_t kFlashStepCount = (kCodeFlashSize + kFlashStepSize - 1) / kFlashStepSize;

enum class FlashFailure { None, WriteProtected, EraseFailed, ProgramFailed, TimedOut, Mismatch, UnknownChip };

// Writes a whole code flash image (kCodeFlashSize bytes), calling `step_done` after each step. On a failure the chip
// is left in read mode and the rest is not written.
FlashFailure ProgramCodeFlash(Bytes image, const std::function<void()>& step_done);

// The erase block that the chip reports through its query, 4 KiB when it answers no query, or nothing when its blocks
// do not tile the code flash.
std::optional<size_t> CodeFlashBlockSize();

}  // namespace board
