// malloc and new over the firmware's pool.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/debug.h"
#include "platform/services.h"

namespace {

// The compiler counts on this much; the pool gives only 8.
constexpr size_t kAlignment = 16;

// Lies right before each block.
struct BlockHeader {
  void* pool_buffer;
  size_t size;
};

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

void* Allocate(size_t size) {
  constexpr size_t kOverhead = sizeof(BlockHeader) + kAlignment - 8;
  void* buffer = nullptr;
  if (size > SIZE_MAX - kOverhead || EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size + kOverhead, &buffer))) {
    return nullptr;
  }
  void* block = __builtin_align_up(static_cast<char*>(buffer) + sizeof(BlockHeader), kAlignment);
  HeaderOf(block) = {buffer, size};
  return block;
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return Allocate(size); }

void free(void* block) {
  if (block) gBS->FreePool(HeaderOf(block).pool_buffer);
}

void* calloc(size_t count, size_t size) {
  size_t total = 0;
  void* block = __builtin_mul_overflow(count, size, &total) ? nullptr : Allocate(total);
  return block ? std::memset(block, 0, total) : nullptr;
}

void* realloc(void* block, size_t size) {
  void* moved = Allocate(size);
  if (moved && block) {
    std::memcpy(moved, block, std::min(size, HeaderOf(block).size));
    free(block);
  }
  return moved;
}

// The forms that the C library calls.
void* _malloc_r(_reent*, size_t size) { return malloc(size); }
void _free_r(_reent*, void* block) { free(block); }
void* _calloc_r(_reent*, size_t count, size_t size) { return calloc(count, size); }
void* _realloc_r(_reent*, void* block, size_t size) { return realloc(block, size); }

}  // extern "C"

void* operator new(size_t size) {
  void* block = Allocate(size);
  if (!block) {
    Trace("Out of memory: %d bytes\n", size);
    abort();
  }
  return block;
}

const std::nothrow_t std::nothrow{};

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
