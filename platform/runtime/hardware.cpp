#include "platform/hardware.h"

namespace hardware {
namespace {

template <typename T>
T In(uint16_t port) {
  T value;
  asm volatile("in %1, %0" : "=a"(value) : "d"(port));
  return value;
}

template <typename T>
void Out(uint16_t port, T value) {
  asm volatile("out %0, %1" : : "a"(value), "d"(port));
}

// The firmware maps all physical memory one to one.
template <typename T>
volatile T& At(EFI_PHYSICAL_ADDRESS address) {
  return *reinterpret_cast<volatile T*>(address);
}

}  // namespace

uint8_t ReadPort8(uint16_t port) { return In<uint8_t>(port); }
uint16_t ReadPort16(uint16_t port) { return In<uint16_t>(port); }
uint32_t ReadPort32(uint16_t port) { return In<uint32_t>(port); }
void WritePort8(uint16_t port, uint8_t value) { Out(port, value); }
void WritePort16(uint16_t port, uint16_t value) { Out(port, value); }
void WritePort32(uint16_t port, uint32_t value) { Out(port, value); }

uint8_t ReadPhysical8(EFI_PHYSICAL_ADDRESS address) { return At<uint8_t>(address); }
uint16_t ReadPhysical16(EFI_PHYSICAL_ADDRESS address) { return At<uint16_t>(address); }
uint32_t ReadPhysical32(EFI_PHYSICAL_ADDRESS address) { return At<uint32_t>(address); }
void WritePhysical8(EFI_PHYSICAL_ADDRESS address, uint8_t value) { At<uint8_t>(address) = value; }
void WritePhysical16(EFI_PHYSICAL_ADDRESS address, uint16_t value) { At<uint16_t>(address) = value; }
void WritePhysical32(EFI_PHYSICAL_ADDRESS address, uint32_t value) { At<uint32_t>(address) = value; }

uint64_t ReadMsr(uint32_t index) {
  uint32_t low, high;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<uint32_t>(value)), "d"(static_cast<uint32_t>(value >> 32))
               : "memory");
}

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult result;
  asm volatile("cpuid"
               : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx)
               : "a"(leaf), "c"(subleaf));
  return result;
}

uint64_t ReadTimeStampCounter() { return __builtin_ia32_rdtsc(); }

// The clobber makes the waiting loop read again what a notification may have changed.
void Idle() { asm volatile("pause" : : : "memory"); }

void Halt() {
  while (true) asm volatile("cli; hlt");
}

}  // namespace hardware
