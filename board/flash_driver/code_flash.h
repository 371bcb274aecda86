// Programs the board's code flash: a CFI chip, one byte wide, that the firmware runs from and that starts at the
// reset vector's end of memory. The variable store is another chip below it and is never touched.
#pragma once

#include <functional>

#include "platform/bytes.h"

namespace board {

inline constexpr EFI_PHYSICAL_ADDRESS kCodeFlashBase = 0xFFC84000;
inline constexpr size_t kCodeFlashSize = 0x37C000;
// One step of progress: the blocks in it are erased, programmed and read back before the next begins.
inline constexpr size_t kFlashStepSize = 64 * 1024;
inline constexpr size_t kFlashStepCount = (kCodeFlashSize + kFlashStepSize - 1) / kFlashStepSize;

enum class FlashFailure { None, WriteProtected, EraseFailed, ProgramFailed, TimedOut, Mismatch };

// Writes a whole code flash image (kCodeFlashSize bytes), calling `step_done` after each step. On a failure the chip
// is left in read mode and the rest is not written.
FlashFailure ProgramCodeFlash(Bytes image, const std::function<void()>& step_done);

// The erase block that the chip reports through its query, or 4 KiB when it reports none that fits.
size_t CodeFlashBlockSize();

}  // namespace board
