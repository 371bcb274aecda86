#include "tests/sim/devices/flash_chip.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace sim {
namespace {

constexpr uint8_t kBlockErase = 0x20;
constexpr uint8_t kClearStatus = 0x50;
constexpr uint8_t kReadStatus = 0x70;
constexpr uint8_t kReadQuery = 0x98;
constexpr uint8_t kConfirm = 0xD0;
constexpr uint8_t kBufferedWrite = 0xE8;
constexpr uint8_t kReadArray = 0xFF;

constexpr uint8_t kReady = 0x80;
constexpr uint8_t kEraseError = 0x20;
constexpr uint8_t kProgramError = 0x10;
constexpr uint8_t kErased = 0xFF;

// The query table: "QRY", the Intel command set, one region of equal sectors and a 2 KiB write buffer.
constexpr size_t kQueryTableSize = 0x40;
constexpr size_t kQueryName = 0x10;
constexpr size_t kCommandSet = 0x13;
constexpr uint8_t kIntelCommandSet = 0x01;
constexpr size_t kDeviceSizeLog2 = 0x27;
constexpr size_t kWriteBufferLog2 = 0x2A;
constexpr uint8_t kWriteBufferBytesLog2 = 11;
constexpr size_t kRegionCount = 0x2C;
constexpr size_t kFirstRegion = 0x2D;  // Sectors less one, then the sector size in units of 256 bytes.
constexpr size_t kSectorSizeUnit = 256;

std::vector<FlashChip*>& Chips() {
  static std::vector<FlashChip*> chips;
  return chips;
}

}  // namespace

FlashChip::FlashChip(EFI_PHYSICAL_ADDRESS base, size_t size, size_t sector_size)
    : base_(base), content_(size, kErased), sector_size_(sector_size) {
  Chips().push_back(this);
}

FlashChip::~FlashChip() { std::erase(Chips(), this); }

FlashChip* FlashChip::At(EFI_PHYSICAL_ADDRESS address) {
  for (FlashChip* chip : Chips()) {
    if (address >= chip->base_ && address - chip->base_ < chip->content_.size()) return chip;
  }
  return nullptr;
}

uint8_t FlashChip::Status() const { return never_ready ? status_ & ~kReady : status_; }

uint8_t FlashChip::QueryByte(size_t offset) const {
  const size_t sectors = content_.size() / sector_size_;
  uint8_t table[kQueryTableSize] = {};
  table[kQueryName] = 'Q';
  table[kQueryName + 1] = 'R';
  table[kQueryName + 2] = 'Y';
  table[kCommandSet] = kIntelCommandSet;
  table[kDeviceSizeLog2] = static_cast<uint8_t>(std::bit_width(content_.size() - 1));
  table[kWriteBufferLog2] = kWriteBufferBytesLog2;
  table[kRegionCount] = 1;
  table[kFirstRegion] = static_cast<uint8_t>(sectors - 1);
  table[kFirstRegion + 1] = static_cast<uint8_t>((sectors - 1) >> 8);
  table[kFirstRegion + 2] = static_cast<uint8_t>(sector_size_ / kSectorSizeUnit);
  table[kFirstRegion + 3] = static_cast<uint8_t>(sector_size_ / kSectorSizeUnit >> 8);
  return offset < kQueryTableSize ? table[offset] : 0;
}

uint64_t FlashChip::Read(EFI_PHYSICAL_ADDRESS address, size_t width) {
  const size_t offset = address - base_;
  uint64_t value = 0;
  switch (mode_) {
    case Mode::ReadArray:
      for (size_t byte = 0; byte < width && offset + byte < content_.size(); ++byte) {
        value |= uint64_t{content_[offset + byte]} << (8 * byte);
      }
      return value;
    case Mode::Query: return QueryByte(offset & 0xFF);
    default: return Status();
  }
}

void FlashChip::SequenceError() {
  status_ |= kEraseError | kProgramError;
  mode_ = Mode::ReadArray;
}

void FlashChip::Erase(size_t offset) {
  const size_t start = offset / sector_size_ * sector_size_;
  if (write_protected) {
    status_ |= kEraseError;
  } else {
    std::fill_n(content_.begin() + start, std::min(sector_size_, content_.size() - start), kErased);
    ++erase_count_;
  }
  status_ |= kReady;
  mode_ = Mode::Status;
}

void FlashChip::Program(size_t offset, size_t width, uint64_t value) {
  ++program_writes_;
  if (write_protected) {
    status_ |= kProgramError;
    return;
  }
  for (size_t byte = 0; byte < width && offset + byte < content_.size(); ++byte) {
    content_[offset + byte] = offset + byte == stuck_offset ? kErased : static_cast<uint8_t>(value >> (8 * byte));
  }
}

void FlashChip::Command(size_t offset, uint8_t command) {
  switch (command) {
    case kBlockErase: mode_ = Mode::EraseSetup; return;
    case kBufferedWrite:
      status_ |= kReady;
      mode_ = Mode::BufferCount;
      return;
    case kClearStatus:
      status_ = 0;
      mode_ = Mode::ReadArray;
      return;
    case kReadStatus: mode_ = Mode::Status; return;
    case kReadQuery: mode_ = Mode::Query; return;
    case kReadArray: mode_ = Mode::ReadArray; return;
    default: SequenceError();
  }
}

void FlashChip::Write(EFI_PHYSICAL_ADDRESS address, size_t width, uint64_t value) {
  const size_t offset = address - base_;
  const auto command = static_cast<uint8_t>(value);
  switch (mode_) {
    case Mode::EraseSetup: return command == kConfirm ? Erase(offset) : SequenceError();
    case Mode::BufferCount:
      // The count is of writes less one, each as wide as the bank: one byte here.
      buffer_left_ = size_t{command} + 1;
      mode_ = Mode::BufferData;
      return;
    case Mode::BufferData:
      Program(offset, width, value);
      if (--buffer_left_ == 0) mode_ = Mode::BufferConfirm;
      return;
    case Mode::BufferConfirm:
      if (command != kConfirm) return SequenceError();
      status_ |= kReady;
      mode_ = Mode::Status;
      return;
    default: Command(offset, command);
  }
}

}  // namespace sim
