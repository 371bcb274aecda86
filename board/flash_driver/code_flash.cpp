#include "board/flash_driver/code_flash.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/debug.h"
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

// Ends an erase or a write: waits for it and tells what went wrong, if anything. The chip stays in status mode when
// all went well, because each return to read mode remaps it, which costs the virtual board far more than the write;
// after a failure it is left in read mode.
FlashFailure Finish(size_t offset, UINTN timeout, FlashFailure failure) {
  const std::optional<uint8_t> status = WaitReady(offset, timeout);
  const bool failed = status && (*status & (kEraseError | kProgramError | kLowVoltage | kBlockLocked));
  if (status && !failed) return FlashFailure::None;
  if (failed) WriteByte(offset, kClearStatus);
  WriteByte(offset, kReadArray);
  if (!status) return FlashFailure::TimedOut;
  return *status & kBlockLocked ? FlashFailure::WriteProtected : failure;
}

FlashFailure EraseBlock(size_t offset) {
  WriteByte(offset, kBlockErase);
  WriteByte(offset, kConfirm);
  return Finish(offset, kEraseTimeoutMicroseconds, FlashFailure::EraseFailed);
}

// The virtual board's chip counts the writes of a buffered write, whatever their width, and stores each one whole:
// a 256-byte buffer goes in as 64 words, which takes a quarter of the time of 256 bytes.
FlashFailure WriteBuffer(size_t offset, Bytes data) {
  const bool by_words = data.size() % sizeof(uint32_t) == 0;
  const size_t writes = by_words ? data.size() / sizeof(uint32_t) : data.size();
  WriteByte(offset, kBufferedWrite);
  // Ready here means that the chip's buffer is free to take the data.
  if (!WaitReady(offset, kWriteTimeoutMicroseconds)) {
    WriteByte(offset, kReadArray);
    return FlashFailure::TimedOut;
  }
  WriteByte(offset, static_cast<uint8_t>(writes - 1));
  if (by_words) {
    for (size_t index = 0; index < data.size(); index += sizeof(uint32_t)) {
      uint32_t word;
      std::memcpy(&word, data.data() + index, sizeof(word));
      hardware::WritePhysical32(kCodeFlashBase + offset + index, word);
    }
  } else {
    for (size_t index = 0; index < data.size(); ++index) WriteByte(offset + index, data[index]);
  }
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
  return FlashFailure::None;
}

// Erases and programs the blocks of one step, then reads every one of them back.
FlashFailure ProgramStep(size_t offset, Bytes data, size_t block_size) {
  for (size_t block = 0; block < data.size(); block += block_size) {
    const Bytes part = data.subspan(block, std::min(block_size, data.size() - block));
    if (const FlashFailure failure = ProgramBlock(offset + block, part, offset + block == 0);
        failure != FlashFailure::None) {
      return failure;
    }
  }
  WriteByte(offset, kReadArray);
  return ReadsBack(offset, data) ? FlashFailure::None : FlashFailure::Mismatch;
}

}  // namespace

std::optional<size_t> CodeFlashBlockSize() {
  WriteByte(kQueryAddress, kReadQuery);
  const bool named = ReadByte(kQueryName) == 'Q' && ReadByte(kQueryName + 1) == 'R' && ReadByte(kQueryName + 2) == 'Y';
  const uint8_t regions = ReadByte(kRegionCount);
  const size_t units = ReadByte(kFirstRegion + 2) | size_t{ReadByte(kFirstRegion + 3)} << 8;
  WriteByte(0, kReadArray);
  if (!named) return kFallbackBlockSize;
  const size_t size = units * kBlockSizeUnit;
  // Erasing a block larger than the ones written would wipe what was just written: only equal blocks that tile the
  // code flash and the steps will do.
  if (regions != 1 || size == 0 || kCodeFlashSize % size != 0 || kFlashStepSize % size != 0) return std::nullopt;
  return size;
}

FlashFailure ProgramCodeFlash(Bytes image, const std::function<void()>& step_done) {
  if (image.size() != kCodeFlashSize) return FlashFailure::Mismatch;
  const std::optional<size_t> found_block_size = CodeFlashBlockSize();
  if (!found_block_size) return FlashFailure::UnknownChip;
  const size_t block_size = *found_block_size;
  Trace("flash driver: writes the code flash in blocks of %d bytes\n", block_size);
  for (size_t step = 0; step < kCodeFlashSize; step += kFlashStepSize) {
    const Bytes data = image.subspan(step, std::min(kFlashStepSize, kCodeFlashSize - step));
    if (const FlashFailure failure = ProgramStep(step, data, block_size); failure != FlashFailure::None) {
      return failure;
    }
    step_done();
  }
  return FlashFailure::None;
}

}  // namespace board
