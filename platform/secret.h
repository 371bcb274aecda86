// Memory that has held a password is wiped, because the operating system inherits all of it.
#pragma once

#include <memory>

#include "platform/bytes.h"

inline void Wipe(MutableBytes bytes) {
  for (volatile uint8_t& byte : bytes) byte = 0;
}

// A value that starts as zeros and is wiped at the end of its scope.
template <PlainData T>
struct Secret {
  Secret() = default;
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  ~Secret() { Wipe(MutableBytesOf(value)); }

  T value{};
};

// An allocator that wipes each block before it goes back, so that a container that grows or is freed leaves no
// copy of what it held.
template <typename T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) {}

  T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* block, size_t count) {
    Wipe({reinterpret_cast<uint8_t*>(block), count * sizeof(T)});
    std::allocator<T>().deallocate(block, count);
  }

  template <typename U>
  bool operator==(const WipingAllocator<U>&) const {
    return true;
  }
};

// Wipes all the room that a string holds, beyond its end too, and leaves it empty with that room, so that typing
// into it again does not move it.
template <typename String>
void WipeWholeRoom(String& text) {
  text.resize(text.capacity());
  Wipe({reinterpret_cast<uint8_t*>(text.data()), text.size() * sizeof(text[0])});
  text.clear();
}

// Bytes of a password, as stored or compared.
using SecretBuffer = std::vector<uint8_t, WipingAllocator<uint8_t>>;

// A typed password. A short one lives inside the string itself rather than in a block, so the whole room is wiped
// at the end as well.
struct SecretText : std::basic_string<char16_t, std::char_traits<char16_t>, WipingAllocator<char16_t>> {
  using basic_string::basic_string;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  SecretText(SecretText&&) = default;
  SecretText& operator=(SecretText&&) = default;
  ~SecretText() { WipeWholeRoom(*this); }

  operator std::u16string_view() const { return {data(), size()}; }
};
