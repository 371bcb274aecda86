// Everything that touches the machine without going through the firmware.
//
// platform/runtime/ implements this with processor instructions; the simulated firmware has its own implementation.
#pragma once

#include "platform/uefi/base.h"

namespace hardware {

inline constexpr uint16_t kKeyboardStatusPort = 0x64;
inline constexpr uint16_t kExtendedCmosIndexPort = 0x72;
inline constexpr uint16_t kExtendedCmosDataPort = 0x73;
inline constexpr uint16_t kPostCodePort = 0x80;
inline constexpr uint16_t kDebugConsolePort = 0x402;
inline constexpr uint16_t kResetControlPort = 0xCF9;

// Registers of the processor's memory controller, in memory-mapped PCI configuration space. Only a board whose
// platform kind names that controller has them; elsewhere nothing may touch these addresses.
inline constexpr EFI_PHYSICAL_ADDRESS kDramChannelSelect = 0xF80C110C;  // Older controllers: bits 0-2 pick a channel.
inline constexpr EFI_PHYSICAL_ADDRESS kDramMailboxIndex = 0xF80C2098;   // Bit 31 reads set when the data are ready.
inline constexpr EFI_PHYSICAL_ADDRESS kDramMailboxData = 0xF80C209C;
inline constexpr EFI_PHYSICAL_ADDRESS kSystemRegisterIndex = 0xF80000B8;  // Newer controllers, through this pair.
inline constexpr EFI_PHYSICAL_ADDRESS kSystemRegisterData = 0xF80000BC;

uint8_t ReadPort8(uint16_t port);
uint16_t ReadPort16(uint16_t port);
uint32_t ReadPort32(uint16_t port);
void WritePort8(uint16_t port, uint8_t value);
void WritePort16(uint16_t port, uint16_t value);
void WritePort32(uint16_t port, uint32_t value);

uint8_t ReadPhysical8(EFI_PHYSICAL_ADDRESS address);
uint16_t ReadPhysical16(EFI_PHYSICAL_ADDRESS address);
uint32_t ReadPhysical32(EFI_PHYSICAL_ADDRESS address);
void WritePhysical8(EFI_PHYSICAL_ADDRESS address, uint8_t value);
void WritePhysical16(EFI_PHYSICAL_ADDRESS address, uint16_t value);
void WritePhysical32(EFI_PHYSICAL_ADDRESS address, uint32_t value);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

struct CpuidResult {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};
CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf = 0);

uint64_t ReadTimeStampCounter();

// One turn of a busy wait. Every loop that waits for an event's notification or for a key calls this.
void Idle();

// Stops the machine for good.
[[noreturn]] void Halt();

}  // namespace hardware
