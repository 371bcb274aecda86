// The fans on the simulated board: the board's fan stores in the setup's working copy, and a hardware-monitor chip that
// notes every register it is asked for, in order.
#pragma once

#include <gmock/gmock.h>

#include <map>
#include <tuple>
#include <vector>

#include "engine/setup_data.h"
#include "engine/variables/cache.h"
#include "gui/fans/fan_profiles.h"
#include "platform/protocols/hardware_monitor.h"
#include "platform/services.h"
#include "platform/variables.h"
#include "platform/variables/fan_settings.h"
#include "tests/gui/pages/pages_fixture.h"

// One access of the chip: a write, or a read of what the register held.
struct ChipAccess {
  bool write;
  UINT8 bank;
  UINT8 index;
  UINT8 value;
  bool operator==(const ChipAccess&) const = default;
};
inline ChipAccess W(UINT8 bank, UINT8 index, UINT8 value) { return {true, bank, index, value}; }
inline ChipAccess R(UINT8 bank, UINT8 index, UINT8 value) { return {false, bank, index, value}; }
inline void PrintTo(const ChipAccess& a, std::ostream* out) {
  *out << (a.write ? "W(" : "R(") << int(a.bank) << ", 0x" << std::hex << int(a.index) << ", 0x" << int(a.value)
       << std::dec << ")";
}

// The protocol's functions carry no context pointer, so the static Read and Write reach their
// state through instance_. Hence a single recorder can be live at a time: a second one would take
// over the calls of the first.
class RecordingChip {
 public:
  RecordingChip() {
    chip_.Read = Read;
    chip_.Write = Write;
    instance_ = this;
  }
  ~RecordingChip() { instance_ = nullptr; }

  void Install() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(InstallProtocol(handle, &chip_), EFI_SUCCESS);
  }
  // The accesses since the last call.
  std::vector<ChipAccess> Take() { return std::exchange(accesses_, {}); }
  // Goes through Take, so the reads in between are dropped for good and the record is empty
  // afterwards.
  std::vector<ChipAccess> Writes() {
    std::vector<ChipAccess> writes;
    for (const ChipAccess& access : Take()) {
      if (access.write) writes.push_back(access);
    }
    return writes;
  }

 private:
  // A register that was not written before reads 0, because the map's operator[] creates it with
  // that value.
  static EFI_STATUS EFIAPI Read(UINT8 bank, UINT8 index, UINT8* value) {
    *value = instance_->registers_[{bank, index}];
    instance_->accesses_.push_back(R(bank, index, *value));
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Write(UINT8 bank, UINT8 index, UINT8 value) {
    // The value is kept, so read-modify-write sequences behave as on a real register: after W(0,
    // 0x0A, 0x80) the next read gives 0x80.
    instance_->registers_[{bank, index}] = value;
    instance_->accesses_.push_back(W(bank, index, value));
    return EFI_SUCCESS;
  }

  static inline RecordingChip* instance_ = nullptr;
  HARDWARE_MONITOR_PROTOCOL chip_{};
  std::map<std::pair<UINT8, UINT8>, UINT8> registers_;
  std::vector<ChipAccess> accesses_;
};

class FansTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    chip.Install();
  }

  // An empty span means that the cache holds no such variable.
  static MutableBytes WorkingCopy(const CHAR16* name) {
    const auto index = FindVariable(BoundedText(name), kSetupVariableGuid);
    VARIABLE_CACHE_ENTRY* entry = index ? gVariableCache.Entry(*index) : nullptr;
    return entry ? entry->Value() : MutableBytes{};
  }
  // A view straight into the working copy: what a test assigns here is what the code under test
  // finds. The store must exist and hold the whole structure.
  static FAN_SETTINGS_VARIABLE& Settings() {
    return *reinterpret_cast<FAN_SETTINGS_VARIABLE*>(WorkingCopy(kFanSettingsName).data());
  }
  // Takes a value of any length, which is how tests make short or empty stores.
  static void ReplaceWorkingCopy(const CHAR16* name, Bytes value) {
    const auto index = FindVariable(BoundedText(name), kSetupVariableGuid);
    ASSERT_TRUE(index);
    gVariableCache.Assign(*index, value);
  }

  RecordingChip chip;
};
