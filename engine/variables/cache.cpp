#include "engine/variables/cache.h"

#include "engine/hooks.h"
#include "engine/host.h"
#include "engine/text/language.h"
#include "engine/variables/orders.h"
#include "engine/variables/storage.h"

VariableCache gVariableCache;
VariableCache gOptimalDefaults;
VariableCache gManufacturingDefaults;
bool gValuesChanged = false;
bool gResetRequired = false;

void VARIABLE_CACHE_ENTRY::Assign(Bytes value) {
  if (value.size() == size_) {
    CopyBytes(Value(), value);
    return;
  }
  UINT8* copy = value.empty() ? nullptr : new UINT8[value.size()];
  CopyBytes({copy, value.size()}, value);
  delete[] std::exchange(data_, copy);
  size_ = value.size();
}

void VARIABLE_CACHE_ENTRY::Write(size_t offset, Bytes value) {
  if (Fits(offset, value.size(), size_)) {
    CopyBytes(Value().subspan(offset), value);
    return;
  }
  Buffer grown = ToBuffer(Value());
  grown.resize(offset + value.size());
  CopyBytes(MutableBytes(grown).subspan(offset), value);
  Assign(grown);
}

std::span<VARIABLE_CACHE_ENTRY> VariableCache::Entries() {
  if (Exists()) entries_.resize(VariableCount());
  return entries_;
}

VARIABLE_CACHE_ENTRY* VariableCache::Entry(VariableIndex index) {
  const auto entries = Entries();
  return index < entries.size() ? &entries[index] : nullptr;
}

Bytes VariableCache::Value(VariableIndex index) const {
  return index < entries_.size() && index < VariableCount() ? entries_[index].Value() : Bytes();
}

void VariableCache::Assign(VariableIndex index, Bytes value) {
  if (VARIABLE_CACHE_ENTRY* entry = Entry(index)) entry->Assign(value);
}

EFI_STATUS VariableCache::Read(VariableIndex index, UINT32 offset, MutableBytes out) {
  if (!Entry(index) || out.empty()) return EFI_INVALID_PARAMETER;
  if (Value(index).empty()) {
    const VARIABLE_INFO& info = *GetVariableInfo(index);
    Assign(index, info.flags & VARIABLE_FLAG_SCRATCH ? Buffer(info.size) : ReadVariableByIndex(index));
  }
  const Bytes value = Value(index);
  if (value.empty()) return EFI_INVALID_PARAMETER;
  const size_t copied = CopyBytes(out, value.subspan(std::min<size_t>(offset, value.size())));
  std::ranges::fill(out.subspan(copied), 0);
  return EFI_SUCCESS;
}

EFI_STATUS VariableCache::Write(VariableIndex index, UINT32 offset, Bytes value) {
  VARIABLE_CACHE_ENTRY* entry = Entry(index);
  if (!entry || value.empty()) return EFI_INVALID_PARAMETER;
  entry->Write(offset, value);
  return EFI_SUCCESS;
}

namespace {

std::optional<UINT16> CachedLanguagePosition() {
  const Bytes cached = gVariableCache.Value(var::kLanguage);
  const auto code = BoundedText(reinterpret_cast<const char*>(cached.data()), cached.size());
  const auto found = std::ranges::find(gLanguageList, code, &LANGUAGE_ENTRY::code);
  if (found == gLanguageList.end()) return std::nullopt;
  return found - gLanguageList.begin();
}

// The whole value is replaced, or the tail of a longer code would stay behind a shorter one.
EFI_STATUS StoreLanguage(UINT16 position) {
  if (position >= gLanguageList.size()) return EFI_INVALID_PARAMETER;
  gVariableCache.Assign(var::kLanguage, ByteWriter().Asciiz(gLanguageList[position].code).Finish());
  return EFI_SUCCESS;
}

EFI_STATUS StoreOrder(VariableIndex index, const std::optional<Buffer>& order) {
  return order ? gVariableCache.Write(index, 0, *order) : EFI_INVALID_PARAMETER;
}

// The count that the forms see is the one from when the defaults were built, whatever has been stored since.
void CarryOverDynamicPageCount(MutableBytes value) {
  if (const auto count = GetVariableValueAs<UINT16>(var::kDynamicPageCount)) CopyBytes(value, BytesOf(*count));
}

}  // namespace

EFI_STATUS GetVariableValue(VariableIndex index, UINT32 offset, MutableBytes out, bool use_defaults) {
  VariableCache& cache = use_defaults || !gVariableCache.Exists() ? gOptimalDefaults : gVariableCache;
  const EFI_STATUS status = cache.Read(index, offset, out);
  if (EFI_ERROR(status) || index != var::kLanguage) return status;
  if (const auto position = CachedLanguagePosition()) {
    std::ranges::fill(out, 0);
    CopyBytes(out, BytesOf(*position));
  }
  return EFI_SUCCESS;
}

EFI_STATUS StoreVariableValue(VariableIndex index, UINT32 offset, Bytes value) {
  if (!gVariableCache.Entry(index) || value.empty()) return EFI_INVALID_PARAMETER;
  UINT16 choice = 0;
  CopyBytes(MutableBytesOf(choice), value);
  switch (index) {
    case var::kLanguage: return StoreLanguage(choice);
    case var::kBootOrder:
      return StoreOrder(index, ConvertOrderValue(SummarizeBootOptions(), gVariableCache.Value(index), offset, choice));
    case var::kDriverOrder:
      return StoreOrder(index,
                        ConvertOrderValue(SummarizeDriverOptions(), gVariableCache.Value(index), offset, choice));
    case var::kLegacyOrder: return StoreOrder(index, ReorderBbsPriority(gVariableCache.Value(index), offset, choice));
    default: return gVariableCache.Write(index, offset, value);
  }
}

EFI_STATUS SetVariableValue(VariableIndex index, UINT32 offset, Bytes value) {
  EFI_STATUS status = StoreVariableValue(index, offset, value);
  if (EFI_ERROR(status)) return status;
  if (index == var::kLanguage) status = WriteVariableByIndex(index, GetCachedVariable(index));
  AnnounceValueChange(index);
  return status;
}

void AnnounceValueChange(VariableIndex index) {
  if (IsAmong(index, kUnwatchedVariables)) return;
  SetupValueChangedHook();
  gValuesChanged = true;
}

Buffer GetCachedVariable(VariableIndex index) { return ToBuffer(gVariableCache.Value(index)); }

Buffer GetVariableCachedOrRead(VariableIndex index) {
  return gVariableCache.Value(index).empty() ? ReadVariableByIndex(index) : GetCachedVariable(index);
}

Buffer ReadVariableByIndex(VariableIndex index) {
  const VARIABLE_INFO* info = GetVariableInfo(index);
  return info && (info->flags & VARIABLE_FLAG_CACHE_ONLY) ? GetCachedVariable(index) : ReadFromStorage(index);
}

EFI_STATUS WriteVariableByIndex(VariableIndex index, Bytes value) {
  const EFI_STATUS status = WriteToStorage(index, value);
  if (!EFI_ERROR(status)) RefreshCacheEntry(index);
  return status;
}

void RefreshCacheEntry(VariableIndex index) {
  if (!gVariableCache.Exists() && EFI_ERROR(BuildVariableCache())) return;
  const Buffer stored = ReadVariableByIndex(index);
  if (!stored.empty()) gVariableCache.Assign(index, stored);
}

void ShowInactiveAsDisabled(VariableIndex index, MutableBytes value) {
  if (index == var::kBootOrder) ShowInactiveOptionsAsDisabled(SummarizeBootOptions(), value);
  if (index == var::kDriverOrder) ShowInactiveOptionsAsDisabled(SummarizeDriverOptions(), value);
  if (index == var::kLegacyOrder) ShowInactiveDevicesAsDisabled(SummarizeBootOptions().disabled_number, value);
}

EFI_STATUS BuildVariableCache(const VariableCache* defaults) {
  // Until the new cache is whole, a driver that asks for a value gets the default.
  gVariableCache.Free();
  if (VariableCount() == 0) return EFI_NOT_FOUND;

  VariableCache built;
  built.Create();
  for (VariableIndex index = 0; index < VariableCount(); ++index) {
    Buffer value = ReadVariableByIndex(index);
    if (index == var::kDynamicPageCount) CarryOverDynamicPageCount(value);
    if (value.empty() && defaults) value = ToBuffer(defaults->Value(index));
    ShowInactiveAsDisabled(index, value);
    built.Assign(index, value);
  }
  gVariableCache = std::move(built);
  return EFI_SUCCESS;
}
