#include "board/flash_driver/code_flash.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/hardware.h"
#include "platform/services.h"

namespace board {
namespace {

// Commands, written to any address within the chip, or within the block that they act on.
constexpr uint8_t kBlockErase = 0x20;
constexpr uint8_t kClearStatus = 0x50;
constexpr uint8_t kReadQuery = 0x98;
constexpr uint8_t kConfirm = 0xD0;
constexpr uint8_t kBufferedWrite = 0xE8;
constexpr uint8_t kReadArray = 0xFF;

// The status register, which the chip answers with after a command.
constexpr uint8_t kReady = 0x80;
constexpr uint8_t kEraseError = 0x20;
constexpr uint8_t kProgramError = 0x10;
constexpr uint8_t kLowVoltage = 0x08;
constexpr uint8_t kBlockLocked = 0x02;

constexpr size_t kWriteBufferSize = 256;

// The query table, read after kReadQuery at the chip's first bytes.
constexpr EFI_PHYSICAL_ADDRESS kQueryAddress = 0x55;
constexpr size_t kQueryName = 0x10;
constexpr size_t kRegionCount = 0x2C;
constexpr size_t kFirstRegion = 0x2D;  // Blocks less one (16 bits), then the block size in units of 256 (16 bits).
constexpr size_t kBlockSizeUnit = 256;
constexpr size_t kFallbackBlockSize = 4096;

// A block erase takes up to a few seconds on real parts, a buffered write milliseconds.
constexpr UINTN kPollMicroseconds = 10;
constexpr UINTN kEraseTimeoutMicroseconds = 5'000'000;
constexpr UINTN kWriteTimeoutMicroseconds = 100'000;

uint8_t ReadByte(size_t offset) { return hardware::ReadPhysical8(kCodeFlashBase + offset); }
void WriteByte(size_t offset, uint8_t value) { hardware::WritePhysical8(kCodeFlashBase + offset, value); }

// Polls the status register until the chip is ready; nothing when it never gets there.
std::optional<uint8_t> WaitReady(size_t offset, UINTN timeout) {
  uint8_t status = ReadByte(offset);
  for (UINTN waited = 0; !(status & kReady); waited += kPollMicroseconds) {
    if (waited >= timeout) return std::nullopt;
    gBS->Stall(kPollMicroseconds);
    status = ReadByte(offset);
  }
  return status;
}

// Ends an erase or a write: waits for it and tells what went wrong, if anything. The chip is left in read mode.
FlashFailure Finish(size_t offset, UINTN timeout, FlashFailure failure) {
  const std::optional<uint8_t> status = WaitReady(offset, timeout);
  const bool failed = status && (*status & (kEraseError | kProgramError | kLowVoltage | kBlockLocked));
  if (failed) WriteByte(offset, kClearStatus);
  WriteByte(offset, kReadArray);
  if (!status) return FlashFailure::TimedOut;
  if (!failed) return FlashFailure::None;
  return *status & kBlockLocked ? FlashFailure::WriteProtected : failure;
}

FlashFailure EraseBlock(size_t offset) {
  WriteByte(offset, kBlockErase);
  WriteByte(offset, kConfirm);
  return Finish(offset, kEraseTimeoutMicroseconds, FlashFailure::EraseFailed);
}

FlashFailure WriteBuffer(size_t offset, Bytes data) {
  WriteByte(offset, kBufferedWrite);
  // Ready here means that the chip's buffer is free to take the data.
  if (!WaitReady(offset, kWriteTimeoutMicroseconds)) {
    WriteByte(offset, kReadArray);
    return FlashFailure::TimedOut;
  }
  WriteByte(offset, static_cast<uint8_t>(data.size() - 1));  // Writes less one, each one byte wide.
  for (size_t index = 0; index < data.size(); ++index) WriteByte(offset + index, data[index]);
  WriteByte(offset, kConfirm);
  return Finish(offset, kWriteTimeoutMicroseconds, FlashFailure::ProgramFailed);
}

bool ReadsBack(size_t offset, Bytes data) {
  size_t index = 0;
  for (; index + sizeof(uint32_t) <= data.size(); index += sizeof(uint32_t)) {
    uint32_t expected;
    std::memcpy(&expected, data.data() + index, sizeof(expected));
    if (hardware::ReadPhysical32(kCodeFlashBase + offset + index) != expected) return false;
  }
  for (; index < data.size(); ++index) {
    if (ReadByte(offset + index) != data[index]) return false;
  }
  return true;
}

FlashFailure ProgramBlock(size_t offset, Bytes data, bool first) {
  // A chip that refuses to erase or program its very first block is write-protected (that is how the virtual
  // board's chip reports it); nothing has been changed then.
  if (FlashFailure failure = EraseBlock(offset); failure != FlashFailure::None) {
    return first && failure == FlashFailure::EraseFailed ? FlashFailure::WriteProtected : failure;
  }
  for (size_t done = 0; done < data.size(); done += kWriteBufferSize) {
    const Bytes part = data.subspan(done, std::min(kWriteBufferSize, data.size() - done));
    if (const FlashFailure failure = WriteBuffer(offset + done, part); failure != FlashFailure::None) {
      return first && failure == FlashFailure::ProgramFailed ? FlashFailure::WriteProtected : failure;
    }
  }
  return ReadsBack(offset, data) ? FlashFailure::None : FlashFailure::Mismatch;
}

}  // namespace

size_t CodeFlashBlockSize() {
  WriteByte(kQueryAddress, kReadQuery);
  const bool named = ReadByte(kQueryName) == 'Q' && ReadByte(kQueryName + 1) == 'R' && ReadByte(kQueryName + 2) == 'Y';
  const uint8_t regions = ReadByte(kRegionCount);
  const size_t units = ReadByte(kFirstRegion + 2) | size_t{ReadByte(kFirstRegion + 3)} << 8;
  WriteByte(0, kReadArray);
  const size_t size = units * kBlockSizeUnit;
  // Only equal blocks that tile the whole code flash are of use.
  if (!named || regions != 1 || size == 0 || kCodeFlashSize % size != 0 || kFlashStepSize % size != 0) {
    return kFallbackBlockSize;
  }
  return size;
}

FlashFailure ProgramCodeFlash(Bytes image, const std::function<void()>& step_done) {
  if (image.size() != kCodeFlashSize) return FlashFailure::Mismatch;
  const size_t block_size = CodeFlashBlockSize();
  for (size_t step = 0; step < kCodeFlashSize; step += kFlashStepSize) {
    const size_t step_end = std::min(step + kFlashStepSize, kCodeFlashSize);
    for (size_t block = step; block < step_end; block += block_size) {
      const Bytes data = image.subspan(block, std::min(block_size, step_end - block));
      if (const FlashFailure failure = ProgramBlock(block, data, block == 0); failure != FlashFailure::None) {
        return failure;
      }
    }
    step_done();
  }
  return FlashFailure::None;
}

}  // namespace board
