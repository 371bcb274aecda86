// Walking the opcodes of a form package. They come from other drivers, so every walk ends before an opcode that is cut
// short, and no field is read beyond its opcode's own length.
#pragma once

#include <iterator>
#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/ifr.h"

struct IfrOpcode {
  IfrOp kind;
  bool opens_scope;
  size_t offset;  // In the bytes being walked.
  Bytes bytes;    // The whole opcode, without its scope.
  // The scopes around it that the walk has entered. An End has the depth of the opcode that it closes.
  int depth = 0;

  size_t NextOffset() const { return offset + bytes.size(); }

  // The fixed part, if the opcode is long enough for it.
  template <PlainData T>
  std::optional<T> As() const {
    return ReadAt<T>(bytes);
  }

  // The same, with zeros for the fields that are missing.
  template <PlainData T>
  T Fields() const {
    T fields{};
    CopyBytes(MutableBytesOf(fields), bytes);
    return fields;
  }

  // What follows the fixed part.
  template <PlainData T>
  Bytes After() const {
    return bytes.subspan(std::min(sizeof(T), bytes.size()));
  }
};

inline std::optional<IfrOpcode> OpcodeAt(Bytes ifr, size_t offset = 0) {
  const auto header = ReadAt<EFI_IFR_OP_HEADER>(ifr, offset);
  if (!header || header->Length < sizeof(*header) || !Fits(offset, header->Length, ifr.size())) return std::nullopt;
  const bool opens_scope = header->Scope && header->OpCode != IfrOp::End;
  return IfrOpcode{header->OpCode, opens_scope, offset, ifr.subspan(offset, header->Length)};
}

// A range of opcodes; see the two functions below.
class OpcodeWalk {
 public:
  class Iterator {
   public:
    using value_type = IfrOpcode;
    using difference_type = ptrdiff_t;

    Iterator() = default;
    Iterator(Bytes ifr, size_t offset, bool one_scope)
        : ifr_(ifr), one_scope_(one_scope), current_(OpcodeAt(ifr, offset)) {}

    const IfrOpcode& operator*() const { return *current_; }
    const IfrOpcode* operator->() const { return &*current_; }
    bool operator==(std::default_sentinel_t) const { return !current_; }

    Iterator& operator++() {
      const int depth = current_->depth + current_->opens_scope;
      current_ = one_scope_ && depth <= 0 ? std::nullopt : OpcodeAt(ifr_, current_->NextOffset());
      if (current_) current_->depth = depth - (current_->kind == IfrOp::End);
      return *this;
    }
    void operator++(int) { ++*this; }

   private:
    Bytes ifr_;
    bool one_scope_ = false;
    std::optional<IfrOpcode> current_;
  };

  explicit OpcodeWalk(Iterator first) : first_(first) {}

  Iterator begin() const { return first_; }
  std::default_sentinel_t end() const { return {}; }

  // The first opcode of that kind.
  std::optional<IfrOpcode> Find(IfrOp kind) const {
    for (const IfrOpcode& opcode : *this) {
      if (opcode.kind == kind) return opcode;
    }
    return std::nullopt;
  }

 private:
  Iterator first_;
};

// From `offset` to the end of the bytes. The depth turns negative where the walk leaves the scope that it began in.
inline OpcodeWalk OpcodesFrom(Bytes ifr, size_t offset = 0) { return OpcodeWalk({ifr, offset, false}); }

// The opcode at `offset` and, if it opens a scope, all up to and with the End of that scope.
inline OpcodeWalk OpcodesInScope(Bytes ifr, size_t offset = 0) { return OpcodeWalk({ifr, offset, true}); }

// The bytes that OpcodesInScope walks.
inline Bytes WithScope(Bytes ifr) {
  size_t size = 0;
  for (const IfrOpcode& opcode : OpcodesInScope(ifr)) size = opcode.NextOffset();
  return ifr.first(size);
}

// The bytes that a value of this type takes; 0 for a buffer, a link and what has no value.
constexpr size_t ScalarWidth(IfrType type) {
  switch (type) {
    case IfrType::Uint8:
    case IfrType::Boolean: return sizeof(UINT8);
    case IfrType::Uint16:
    case IfrType::String: return sizeof(UINT16);
    case IfrType::Uint32: return sizeof(UINT32);
    case IfrType::Uint64: return sizeof(UINT64);
    case IfrType::Time: return sizeof(EFI_HII_TIME);
    case IfrType::Date: return sizeof(EFI_HII_DATE);
    default: return 0;
  }
}
