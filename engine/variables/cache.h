// The setup variables in memory, addressed by variable index, byte offset and size.
//
// Pages change only the working cache; nothing but the language reaches storage before a save. Two more caches of the
// same shape hold the defaults (see defaults.h). Reading or writing storage may call a driver, and that driver may call
// the engine: never keep a reference to an entry across such a call.
#pragma once

#include <utility>

#include "engine/setup_data.h"

// One variable's value, empty until it is loaded. Other drivers are handed arrays of these and pointers to their
// bytes, so the layout is fixed and the bytes stay in place for as long as their number does not change.
class VARIABLE_CACHE_ENTRY {
 public:
  VARIABLE_CACHE_ENTRY() = default;
  VARIABLE_CACHE_ENTRY(const VARIABLE_CACHE_ENTRY& other) { Assign(other.Value()); }
  VARIABLE_CACHE_ENTRY(VARIABLE_CACHE_ENTRY&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  VARIABLE_CACHE_ENTRY& operator=(const VARIABLE_CACHE_ENTRY& other) {
    if (this != &other) Assign(other.Value());
    return *this;
  }
  ~VARIABLE_CACHE_ENTRY() { delete[] data_; }

  bool Empty() const { return size_ == 0; }
  Bytes Value() const { return {data_, size_}; }
  MutableBytes Value() { return {data_, size_}; }

  void Assign(Bytes value);
  // Grows the value with zeros when it ends before `offset` + the size of `value`.
  void Write(size_t offset, Bytes value);

 private:
  UINT8* data_ = nullptr;
  UINTN size_ = 0;
};
static_assert(sizeof(VARIABLE_CACHE_ENTRY) == 16);

// An entry for each variable of the list in use. Once built it follows that list as it grows.
class VariableCache {
 public:
  bool Exists() const { return !entries_.empty(); }
  // Makes the cache exist, with every entry empty.
  void Create() { entries_.assign(VariableCount(), {}); }
  void Free() { entries_.clear(); }

  // Null when the cache does not exist or there is no such variable.
  VARIABLE_CACHE_ENTRY* Entry(VariableIndex index);
  std::span<VARIABLE_CACHE_ENTRY> Entries();

  // What is cached, without a look at storage; empty when nothing is.
  Bytes Value(VariableIndex index) const;
  // Replaces the whole value; does nothing where there is no entry.
  void Assign(VariableIndex index, Bytes value);

  // Fills `out`, with zeros where the value ends early. An empty entry is first loaded from storage.
  // EFI_INVALID_PARAMETER when there is no value at all.
  EFI_STATUS Read(VariableIndex index, UINT32 offset, MutableBytes out);
  // Stores as it is: no conversion, no hook.
  EFI_STATUS Write(VariableIndex index, UINT32 offset, Bytes value);

 private:
  std::vector<VARIABLE_CACHE_ENTRY> entries_;
};

extern VariableCache gVariableCache;  // The values as edited.
extern VariableCache gOptimalDefaults;
extern VariableCache gManufacturingDefaults;

extern bool gValuesChanged;  // A setting, as opposed to the engine's bookkeeping, went through SetVariableValue.
extern bool gResetRequired;  // The machine must restart when the setup ends.

// Reads from the working cache, or from the optimal defaults when asked to or when there is no working cache.
// The language reads as its position in the language list.
EFI_STATUS GetVariableValue(VariableIndex index, UINT32 offset, MutableBytes out, bool use_defaults = false);

template <PlainData T>
std::optional<T> GetVariableValueAs(VariableIndex index, UINT32 offset = 0) {
  T value{};
  return EFI_ERROR(GetVariableValue(index, offset, MutableBytesOf(value))) ? std::nullopt : std::optional(value);
}

// Stores what a question was set to. The language takes a position in the language list; the boot, driver and legacy
// orders take the number chosen for the slot at `offset`, and rearrange the other slots around it.
EFI_STATUS StoreVariableValue(VariableIndex index, UINT32 offset, Bytes value);

// The same, on the user's behalf: it also announces the change, and writes the language to storage at once.
EFI_STATUS SetVariableValue(VariableIndex index, UINT32 offset, Bytes value);

// Runs the hook and sets gValuesChanged, unless the variable is the engine's own bookkeeping.
void AnnounceValueChange(VariableIndex index);

// Copies of a whole value; empty when there is none.
Buffer GetCachedVariable(VariableIndex index);
Buffer GetVariableCachedOrRead(VariableIndex index);
Buffer ReadVariableByIndex(VariableIndex index);

// Writes to storage, unless the variable is read-only, and reads the result back into the working cache.
EFI_STATUS WriteVariableByIndex(VariableIndex index, Bytes value);

// Reads one variable into the working cache again. The entry stays as it is when storage has nothing.
void RefreshCacheEntry(VariableIndex index);

// Turns the stored form of an order into the cached one. Any other variable stays as it is.
void ShowInactiveAsDisabled(VariableIndex index, MutableBytes value);

// Builds the working cache afresh from storage. Variables without a stored value take theirs from `defaults`.
EFI_STATUS BuildVariableCache(const VariableCache* defaults = nullptr);
