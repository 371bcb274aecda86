// The simulated firmware: UEFI's services on a virtual clock, and the machine beneath them.
//
// A driver's globals cannot be reset, so a process powers on once: it constructs one Firmware. power_cycle.h gives a
// test more than one. Calls that would corrupt real firmware end the process with a message and a stack trace.
//
// Code that returns can simply be called; when it waits, the clock runs. Code that the test wants to watch, or that may
// reset, halt or boot, is given to Start:
//
//   firmware.Start([&] { post.RunPostFlow(); });
//   ASSERT_TRUE(firmware.RunUntil([&] { return text.Shows(u"Enter Password"); }));
//   keyboard.TypeSlowly(u"secret\r");
//   EXPECT_EQ(firmware.Finish(), sim::Outcome::Booted);
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/status_code.h"

using namespace std::chrono_literals;

namespace sim {

using Duration = std::chrono::nanoseconds;

enum class Outcome { Running, Returned, Booted, Halted, ColdReset, WarmReset, Shutdown };

struct Variable {
  std::u16string name;
  EFI_GUID guid;
  UINT32 attributes;
  Buffer value;  // Empty in the log's record of a deletion.

  bool operator==(const Variable&) const = default;
};

struct Section {
  EFI_SECTION_TYPE type;
  Buffer data;
};

Section FreeformSection(const EFI_GUID& subtype, Bytes data);

struct FirmwareFile {
  EFI_GUID name{};
  std::vector<Section> sections;
  EFI_FV_FILETYPE type = EFI_FV_FILETYPE_DRIVER;
};

using ImageEntry = std::function<EFI_STATUS(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table)>;

struct ImageStart {
  std::string name;
  Buffer load_options;
};

struct StatusCode {
  EFI_STATUS_CODE_TYPE type;
  EFI_STATUS_CODE_VALUE value;

  bool operator==(const StatusCode&) const = default;
};

// What hardware.h reads and writes. Ports and memory that nobody has set read as all ones, the rest as zero.
struct Hardware {
  std::map<uint16_t, uint32_t> ports;
  std::vector<std::pair<uint16_t, uint32_t>> port_writes;  // Without the debug console's.
  std::map<uint8_t, uint8_t> extended_cmos;
  std::map<EFI_PHYSICAL_ADDRESS, uint8_t> memory;
  std::map<uint32_t, uint64_t> msrs;
  std::map<uint32_t, hardware::CpuidResult> cpuid;
  std::string traces;  // Also printed when SIM_TRACE is set in the environment.
};

class Firmware {
 public:
  Firmware();
  Firmware(const Firmware&) = delete;
  Firmware& operator=(const Firmware&) = delete;

  // Running. `code` makes progress only within the calls below; the limits are in virtual time.
  void Start(std::function<void()> code);
  bool RunUntil(const std::function<bool()>& condition, Duration limit = 60s);
  void RunFor(Duration time);
  Outcome Finish(Duration limit = 60s);  // Outcome::Running when the limit came first.
  Outcome Run(std::function<void()> code, Duration limit = 60s);
  Outcome CurrentOutcome() const;

  Duration Now() const;
  void After(Duration delay, std::function<void()> action);
  size_t EventCount() const;
  UINTN WatchdogSeconds() const;

  // Memory
  size_t PoolBlocks() const;
  size_t PoolBytes() const;
  void FailAllocation(size_t nth);  // 1 is the next one.
  // Counts the blocks, of the pool or the heap, that still hold `pattern` when they are freed; empty stops.
  void WatchFreedMemory(Bytes pattern);
  size_t FreedHolding() const;

  // Variables; platform/variables.h reads and writes them. PresetVariable skips every check, and the log.
  void PresetVariable(const Variable& variable);
  std::vector<Variable> StoredVariables() const;  // The non-volatile ones.
  std::vector<Variable>& VariableWrites();
  // Asked before each write or deletion; an error that it returns is the write's result. Null ends that.
  void FilterWrites(std::function<EFI_STATUS(const Variable&)> filter);

  // Images. LoadDriver puts `file` in the firmware volume and starts `entry` as its image.
  void AddFile(FirmwareFile file);
  EFI_HANDLE VolumeHandle() const;
  EFI_STATUS LoadDriver(const ImageEntry& entry, FirmwareFile file = {}, Bytes hii_package_list = {});
  // The bytes of an image that LoadImage accepts from a disk, a volume or memory. Without an entry it is an operating
  // system's loader: starting it ends the run as Outcome::Booted.
  Buffer MakeApplication(std::string name, ImageEntry entry = nullptr);
  const std::vector<ImageStart>& ImageStarts() const;

  // The rest of the machine
  void SetBootMode(EFI_BOOT_MODE mode);
  void AddHob(UINT16 type, Bytes body);
  const std::vector<StatusCode>& StatusCodes() const;
  const std::vector<EFI_HANDLE>& ConnectedControllers() const;
  void OnConnect(std::function<void(EFI_HANDLE controller)> action);
  Hardware& Machine();
};

}  // namespace sim
