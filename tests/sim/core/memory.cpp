// The pool and whole pages, taken from the host's heap so that AddressSanitizer watches them.
#include <sanitizer/asan_interface.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "tests/sim/core/core.h"

namespace sim {
namespace {

// Pool buffers start this far into their block: the real pool aligns to 8 bytes and no more.
constexpr size_t kMisalignment = 8;
constexpr size_t kMemorySize = size_t{1} << 30;
constexpr int kUninitialized = 0xAF;

std::unordered_map<void*, size_t> gPool;
std::unordered_map<EFI_PHYSICAL_ADDRESS, UINTN> gPages;
size_t gPoolBytes = 0;
size_t gAllocationsUntilFailure = 0;

// What freed blocks are searched for, and how many held it.
// A plain array: the heap is freed into until the very end, after any vector would have gone.
uint8_t gWatched[64];
size_t gWatchedSize = 0;
size_t gFreedHolding = 0;

void InspectFreed(const void* block, size_t size) {
  if (gWatchedSize == 0 || !block) return;
  const auto* bytes = static_cast<const uint8_t*>(block);
  if (std::search(bytes, bytes + size, gWatched, gWatched + gWatchedSize) != bytes + size) ++gFreedHolding;
}

bool FailsNow() { return gAllocationsUntilFailure != 0 && --gAllocationsUntilFailure == 0; }

EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE type, UINTN size, void** buffer) {
  RequireTpl(TPL_NOTIFY, "AllocatePool");
  if (!buffer || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
  *buffer = nullptr;
  if (FailsNow() || size > kMemorySize - gPoolBytes) return EFI_OUT_OF_RESOURCES;
  auto* block = static_cast<uint8_t*>(std::malloc(size + kMisalignment));
  ASAN_POISON_MEMORY_REGION(block, kMisalignment);
  *buffer = std::memset(block + kMisalignment, kUninitialized, size);
  gPool[*buffer] = size;
  gPoolBytes += size;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FreePool(void* buffer) {
  RequireTpl(TPL_NOTIFY, "FreePool");
  if (!buffer) return EFI_INVALID_PARAMETER;
  const auto entry = gPool.extract(buffer);
  if (!entry) Misuse("FreePool of something that is not a live pool buffer");
  gPoolBytes -= entry.mapped();
  InspectFreed(buffer, entry.mapped());
  std::free(static_cast<uint8_t*>(buffer) - kMisalignment);
  return EFI_SUCCESS;
}

// The host chooses the address, so a limit on it is not honoured and a fixed one cannot be had.
EFI_STATUS EFIAPI AllocatePages(EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE, UINTN pages, EFI_PHYSICAL_ADDRESS* memory) {
  RequireTpl(TPL_NOTIFY, "AllocatePages");
  if (!memory || how > AllocateAddress) return EFI_INVALID_PARAMETER;
  if (how == AllocateAddress) return EFI_NOT_FOUND;
  if (FailsNow() || pages == 0 || pages > kMemorySize / EFI_PAGE_SIZE) return EFI_OUT_OF_RESOURCES;
  const size_t size = pages * EFI_PAGE_SIZE;
  *memory = reinterpret_cast<UINTN>(std::memset(std::aligned_alloc(EFI_PAGE_SIZE, size), kUninitialized, size));
  gPages[*memory] = pages;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FreePages(EFI_PHYSICAL_ADDRESS memory, UINTN pages) {
  const auto entry = gPages.extract(memory);
  if (!entry || entry.mapped() != pages) Misuse("FreePages of something that was not allocated so");
  std::free(reinterpret_cast<void*>(memory));
  return EFI_SUCCESS;
}

}  // namespace

void ProvideMemory(EFI_BOOT_SERVICES& services) {
  services.AllocatePool = AllocatePool;
  services.FreePool = FreePool;
  services.AllocatePages = AllocatePages;
  services.FreePages = FreePages;
}

size_t Firmware::PoolBlocks() const { return gPool.size(); }
size_t Firmware::PoolBytes() const { return gPoolBytes; }
void Firmware::WatchFreedMemory(Bytes pattern) {
  if (pattern.size() > sizeof(gWatched)) Misuse("WatchFreedMemory of a pattern longer than 64 bytes");
  gWatchedSize = pattern.size();
  std::copy(pattern.begin(), pattern.end(), gWatched);
  gFreedHolding = 0;
}
size_t Firmware::FreedHolding() const { return gFreedHolding; }
void Firmware::FailAllocation(size_t nth) { gAllocationsUntilFailure = nth; }

}  // namespace sim

// The host's own heap, which the driver's containers take from here, is watched in the same way as the pool.
void* operator new(size_t size) {
  if (void* block = std::malloc(size ? size : 1)) return block;
  std::abort();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* block) noexcept {
  if (block) sim::InspectFreed(block, malloc_usable_size(block));
  std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, size_t) noexcept { operator delete(block); }
void operator delete[](void* block, size_t) noexcept { operator delete(block); }
// The nothrow forms too, so that every block that the plain delete frees came from the same heap (the fuzzing
// engine takes its own blocks with them).
void* operator new(size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { operator delete(block); }
