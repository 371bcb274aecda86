// Runs of bytes, and the one way to take them apart and to put them together.
//
// Whatever comes from outside (variables, files, packets, other drivers' packages) is read through a ByteReader. A read
// past the end yields zeros and spoils the reader, so a parser reads all its fields and asks Ok() once.
#pragma once

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/uefi/base.h"

using Bytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;
using Buffer = std::vector<uint8_t>;

// A value that is nothing but its bytes. Pointers and views are kept out: their bytes are never what was meant.
template <typename T>
concept PlainData = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> &&
                    !requires { typename T::element_type; } && !requires { typename T::traits_type; };

inline Bytes BytesAt(const void* data, size_t size) { return {static_cast<const uint8_t*>(data), size}; }

template <PlainData T>
Bytes BytesOf(const T& value) {
  return BytesAt(&value, sizeof(T));
}

template <PlainData T>
MutableBytes MutableBytesOf(T& value) {
  return {reinterpret_cast<uint8_t*>(&value), sizeof(T)};
}

// The elements of a vector, span or string, without a terminator.
template <typename Range>
Bytes ElementBytes(const Range& range) {
  return BytesAt(std::data(range), std::size(range) * sizeof(*std::data(range)));
}

inline Buffer ToBuffer(Bytes bytes) { return {bytes.begin(), bytes.end()}; }

inline bool SameBytes(Bytes a, Bytes b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

// Copies as much as fits and returns how much that was. The two may overlap.
inline size_t CopyBytes(MutableBytes to, Bytes from) {
  const size_t size = std::min(to.size(), from.size());
  if (size != 0) std::memmove(to.data(), from.data(), size);
  return size;
}

// Whether [offset, offset + size) lies within `total` bytes, without overflowing.
constexpr bool Fits(size_t offset, size_t size, size_t total) { return offset <= total && size <= total - offset; }

// The value at `offset`, or nothing when the bytes end before it does.
template <PlainData T>
std::optional<T> ReadAt(Bytes bytes, size_t offset = 0) {
  if (!Fits(offset, sizeof(T), bytes.size())) return std::nullopt;
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// The whole elements in `bytes`; a partial one at the end is dropped.
template <PlainData T>
std::vector<T> ReadArray(Bytes bytes) {
  std::vector<T> values(bytes.size() / sizeof(T));
  CopyBytes({reinterpret_cast<uint8_t*>(values.data()), values.size() * sizeof(T)}, bytes);
  return values;
}

// Numbers are little-endian unless the name says otherwise.
class ByteReader {
 public:
  explicit ByteReader(Bytes bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return Remaining() == 0; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }

  // Spoils the reader and moves it to the end, so that loops over it stop.
  void Fail() {
    ok_ = false;
    position_ = bytes_.size();
  }

  Bytes Take(size_t size) {
    if (size > Remaining()) {
      Fail();
      return {};
    }
    position_ += size;
    return bytes_.subspan(position_ - size, size);
  }
  Bytes Rest() { return Take(Remaining()); }
  void Skip(size_t size) { Take(size); }
  void Seek(size_t position) {
    if (ok_) position_ = 0;
    Skip(position);
  }

  template <PlainData T>
  T Read() {
    return ReadAt<T>(Take(sizeof(T))).value_or(T{});
  }
  uint8_t U8() { return Read<uint8_t>(); }
  uint16_t U16() { return Read<uint16_t>(); }
  uint32_t U24() {
    const uint32_t low = U16();
    return low | uint32_t{U8()} << 16;
  }
  uint32_t U32() { return Read<uint32_t>(); }
  uint64_t U64() { return Read<uint64_t>(); }
  uint16_t BigU16() { return __builtin_bswap16(U16()); }
  uint32_t BigU32() { return __builtin_bswap32(U32()); }
  EFI_GUID Guid() { return Read<EFI_GUID>(); }

  // A text up to its terminator, which is consumed and must be there.
  std::u16string Utf16z() { return Terminated<char16_t>(); }
  std::string Asciiz() { return Terminated<char>(); }

 private:
  template <typename Char>
  std::basic_string<Char> Terminated() {
    std::basic_string<Char> text;
    while (const Char c = Read<Char>()) text.push_back(c);
    if (!ok_) text.clear();
    return text;
  }

  Bytes bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  ByteWriter& Append(Bytes bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  template <PlainData T>
  ByteWriter& Write(const T& value) {
    return Append(BytesOf(value));
  }
  ByteWriter& U8(uint8_t value) { return Write(value); }
  ByteWriter& U16(uint16_t value) { return Write(value); }
  ByteWriter& U32(uint32_t value) { return Write(value); }
  ByteWriter& U64(uint64_t value) { return Write(value); }
  ByteWriter& Utf16z(std::u16string_view text) { return Append(ElementBytes(text)).U16(0); }
  ByteWriter& Asciiz(std::string_view text) { return Append(ElementBytes(text)).U8(0); }

  size_t Size() const { return buffer_.size(); }
  Buffer Finish() { return std::move(buffer_); }

 private:
  Buffer buffer_;
};
