// platform/hardware.h on the simulated machine.
#include <cstdio>
#include <cstdlib>

#include "tests/sim/core/core.h"
#include "tests/sim/devices/flash_chip.h"

namespace {

constexpr sim::Duration kIdleTime = 1ms;
// Each read of the counter costs this much, so two successive reads are at least 3000 ticks apart
// and a loop that waits on the counter comes to an end.
constexpr sim::Duration kCounterReadTime = 1us;
constexpr uint64_t kCounterTicksPerNanosecond = 3;
constexpr uint32_t kResetProcessor = 0x04;
constexpr uint32_t kFullReset = 0x08;

sim::Hardware gMachine;

// The index is the value last written to the index port, cut to 8 bits. Returning a reference lets
// In read and Out write the same byte.
uint8_t& SelectedCmosByte() {
  return gMachine.extended_cmos[static_cast<uint8_t>(gMachine.ports[hardware::kExtendedCmosIndexPort])];
}

uint32_t In(uint16_t port) {
  if (port == hardware::kExtendedCmosDataPort) return SelectedCmosByte();
  // A port that nobody has given a value reads as all ones, which the narrower reads cut to 0xFF
  // or 0xFFFF.
  return gMachine.ports.contains(port) ? gMachine.ports[port] : UINT32_MAX;
}

void Out(uint16_t port, uint32_t value) {
  if (port == hardware::kDebugConsolePort) {
    // The environment is read once, at the first character. Printing is optional, but the
    // characters are kept for the test either way.
    static const bool print = std::getenv("SIM_TRACE");
    if (print) std::fputc(static_cast<int>(value), stderr);
    gMachine.traces.push_back(static_cast<char>(value));
    return;
  }
  // Logged before the write takes effect, so that the write that resets the machine is on record
  // too.
  gMachine.port_writes.emplace_back(port, value);
  // The index is the only write that changes `ports`. Other ports go on reading what they read
  // before.
  if (port == hardware::kExtendedCmosIndexPort) gMachine.ports[port] = value;
  if (port == hardware::kExtendedCmosDataPort) SelectedCmosByte() = static_cast<uint8_t>(value);
  if (port == hardware::kResetControlPort && (value & kResetProcessor)) {
    // Does not return. A value of 0x04 gives a warm reset and 0x0C a cold one, while 0x08 without
    // 0x04 does nothing.
    sim::EndRun(value & kFullReset ? sim::Outcome::ColdReset : sim::Outcome::WarmReset);
  }
}

template <typename T>
T Load(EFI_PHYSICAL_ADDRESS address) {
  // Flash comes before memory. The first address decides, and the chip then handles the whole
  // access.
  if (sim::FlashChip* chip = sim::FlashChip::At(address)) return static_cast<T>(chip->Read(address, sizeof(T)));
  T value;
  // Filled from the lowest address up. Bytes never written read as 0xFF, so a 16-bit read where
  // only the first byte holds 0x34 gives 0xFF34.
  for (uint8_t& byte : MutableBytesOf(value)) {
    const auto found = gMachine.memory.find(address++);
    byte = found == gMachine.memory.end() ? UINT8_MAX : found->second;
  }
  return value;
}

void Store(EFI_PHYSICAL_ADDRESS address, Bytes bytes) {
  if (sim::FlashChip* chip = sim::FlashChip::At(address)) {
    // Narrow values are widened with zeros because the chip takes 64 bits. The size passed along
    // tells it how many bytes count.
    uint64_t value = 0;
    CopyBytes(MutableBytesOf(value), bytes);
    return chip->Write(address, bytes.size(), value);
  }
  for (const uint8_t byte : bytes) gMachine.memory[address++] = byte;
}

}  // namespace

sim::Hardware& sim::Firmware::Machine() { return gMachine; }

namespace hardware {

uint8_t ReadPort8(uint16_t port) { return static_cast<uint8_t>(In(port)); }
uint16_t ReadPort16(uint16_t port) { return static_cast<uint16_t>(In(port)); }
uint32_t ReadPort32(uint16_t port) { return In(port); }
void WritePort8(uint16_t port, uint8_t value) { Out(port, value); }
void WritePort16(uint16_t port, uint16_t value) { Out(port, value); }
void WritePort32(uint16_t port, uint32_t value) { Out(port, value); }

uint8_t ReadPhysical8(EFI_PHYSICAL_ADDRESS address) { return Load<uint8_t>(address); }
uint16_t ReadPhysical16(EFI_PHYSICAL_ADDRESS address) { return Load<uint16_t>(address); }
uint32_t ReadPhysical32(EFI_PHYSICAL_ADDRESS address) { return Load<uint32_t>(address); }
void WritePhysical8(EFI_PHYSICAL_ADDRESS address, uint8_t value) { Store(address, BytesOf(value)); }
void WritePhysical16(EFI_PHYSICAL_ADDRESS address, uint16_t value) { Store(address, BytesOf(value)); }
void WritePhysical32(EFI_PHYSICAL_ADDRESS address, uint32_t value) { Store(address, BytesOf(value)); }

uint64_t ReadMsr(uint32_t index) { return gMachine.msrs[index]; }
void WriteMsr(uint32_t index, uint64_t value) { gMachine.msrs[index] = value; }
// The subleaf is ignored, so a leaf has one answer for all of them.
CpuidResult Cpuid(uint32_t leaf, uint32_t) { return gMachine.cpuid[leaf]; }

uint64_t ReadTimeStampCounter() {
  // Time passes first, so the value returned already includes the cost of this read.
  sim::Advance(kCounterReadTime);
  return static_cast<uint64_t>(sim::Now().count()) * kCounterTicksPerNanosecond;
}

// Virtual time does not move by itself. A loop that waits for a timer or for the test has to pass
// through here or another call that advances the clock.
void Idle() { sim::Advance(kIdleTime); }

void Halt() { sim::EndRun(sim::Outcome::Halted); }

}  // namespace hardware
