// A CFI flash chip at a range of physical addresses, one byte wide, as the virtual board's code flash behaves: block
// erase (0x20, 0xD0), buffered writes (0xE8, count, data, 0xD0), the status register, the CFI query and read array.
// A write-protected chip refuses to erase and to program and says so in its status, and keeps its content.
//
// While a chip is alive, the simulated machine sends physical reads and writes within its range to it.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/bytes.h"

namespace sim {

class FlashChip {
 public:
  static constexpr size_t kDefaultSectorSize = 4096;

  // The chip starts erased.
  FlashChip(EFI_PHYSICAL_ADDRESS base, size_t size, size_t sector_size = kDefaultSectorSize);
  ~FlashChip();
  FlashChip(const FlashChip&) = delete;
  FlashChip& operator=(const FlashChip&) = delete;

  Buffer& Content() { return content_; }
  size_t EraseCount() const { return erase_count_; }
  size_t ProgramWriteCount() const { return program_writes_; }

  bool write_protected = false;
  // A worn cell: what is programmed there does not stick and it reads 0xFF.
  std::optional<size_t> stuck_offset;
  // The chip stays busy after every erase and program, as a dead one would.
  bool never_ready = false;

  // The chip that answers at `address`, if any.
  static FlashChip* At(EFI_PHYSICAL_ADDRESS address);
  uint64_t Read(EFI_PHYSICAL_ADDRESS address, size_t width);
  void Write(EFI_PHYSICAL_ADDRESS address, size_t width, uint64_t value);

 private:
  enum class Mode { ReadArray, Status, Query, EraseSetup, BufferCount, BufferData, BufferConfirm };

  void Command(size_t offset, uint8_t command);
  void Erase(size_t offset);
  void Program(size_t offset, size_t width, uint64_t value);
  void SequenceError();
  uint8_t Status() const;
  uint8_t QueryByte(size_t offset) const;

  EFI_PHYSICAL_ADDRESS base_;
  Buffer content_;
  size_t sector_size_;
  Mode mode_ = Mode::ReadArray;
  uint8_t status_ = 0x80;   // Ready.
  size_t buffer_left_ = 0;  // Data writes still to come in the current buffered write.
  size_t erase_count_ = 0;
  size_t program_writes_ = 0;
};

}  // namespace sim
