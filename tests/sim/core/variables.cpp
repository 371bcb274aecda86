// The variable store.
#include "platform/variables.h"

#include "tests/sim/core/core.h"

namespace sim {
namespace {

// The virtual board's limits for a variable with its name and header.
constexpr size_t kLargestStoredRecord = 0x8400;
constexpr size_t kLargestVolatileRecord = 0x40000;
constexpr size_t kRecordHeaderSize = 60;

std::vector<Variable> gVariables;  // Volatile ones first; then in the order of their last change.
std::vector<Variable> gWrites;
std::function<EFI_STATUS(const Variable&)> gWriteFilter;

bool IsStored(const Variable& variable) { return variable.attributes & EFI_VARIABLE_NON_VOLATILE; }

auto Find(std::u16string_view name, const EFI_GUID& guid) {
  return std::ranges::find_if(gVariables, [&](const Variable& it) { return it.name == name && it.guid == guid; });
}

void Store(const Variable& variable) {
  if (const auto old = Find(variable.name, variable.guid); old != gVariables.end()) {
    if (*old == variable) return;
    gVariables.erase(old);
  }
  if (variable.value.empty()) return;
  gVariables.insert(IsStored(variable) ? gVariables.end() : std::ranges::find_if(gVariables, IsStored), variable);
}

EFI_STATUS EFIAPI GetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32* attributes, UINTN* size, void* data) {
  RequireTpl(TPL_NOTIFY, "GetVariable");
  if (!name || !guid || !size) return EFI_INVALID_PARAMETER;
  const auto found = Find(name, *guid);
  if (found == gVariables.end()) return EFI_NOT_FOUND;
  if (attributes) *attributes = found->attributes;
  if (std::exchange(*size, found->value.size()) < found->value.size()) return EFI_BUFFER_TOO_SMALL;
  if (!data) return EFI_INVALID_PARAMETER;
  std::memcpy(data, found->value.data(), *size);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetNextVariableName(UINTN* size, CHAR16* name, EFI_GUID* guid) {
  RequireTpl(TPL_NOTIFY, "GetNextVariableName");
  if (!size || !name || !guid) return EFI_INVALID_PARAMETER;
  auto next = gVariables.begin();
  if (*name != 0) {
    next = Find(name, *guid);
    if (next == gVariables.end()) return EFI_INVALID_PARAMETER;
    ++next;
  }
  if (next == gVariables.end()) return EFI_NOT_FOUND;
  const UINTN needed = (next->name.size() + 1) * sizeof(CHAR16);
  if (std::exchange(*size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  std::memcpy(name, next->name.c_str(), needed);
  *guid = next->guid;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32 attributes, UINTN size,
                              const void* data) {
  RequireTpl(TPL_NOTIFY, "SetVariable");
  if (!name || *name == 0 || !guid || (size != 0 && !data)) return EFI_INVALID_PARAMETER;
  Variable variable{name, *guid, attributes & ~EFI_VARIABLE_APPEND_WRITE, {}};
  if (variable.attributes != 0 && !(attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS)) return EFI_INVALID_PARAMETER;
  if (variable.attributes & ~kStoredRuntime) return EFI_UNSUPPORTED;
  const size_t overhead = kRecordHeaderSize + (variable.name.size() + 1) * sizeof(CHAR16);
  const size_t largest = IsStored(variable) ? kLargestStoredRecord : kLargestVolatileRecord;
  if (!Fits(overhead, size, largest)) return EFI_INVALID_PARAMETER;

  const auto old = Find(name, *guid);
  const bool exists = old != gVariables.end();
  if (exists && attributes != 0 && variable.attributes != old->attributes) return EFI_INVALID_PARAMETER;
  if (attributes & EFI_VARIABLE_APPEND_WRITE) {
    if (size == 0) return EFI_SUCCESS;
    if (exists) variable.value = old->value;
  }
  if (attributes != 0) variable.value = ByteWriter().Append(variable.value).Append(BytesAt(data, size)).Finish();
  if (variable.value.empty() && !exists) return EFI_NOT_FOUND;

  if (const EFI_STATUS status = gWriteFilter ? gWriteFilter(variable) : EFI_SUCCESS; EFI_ERROR(status)) return status;
  gWrites.push_back(variable);
  Store(variable);
  return EFI_SUCCESS;
}

}  // namespace

std::vector<Variable> NonVolatileVariables() { return {std::ranges::find_if(gVariables, IsStored), gVariables.end()}; }

void ReplaceVariables(std::vector<Variable> variables) { gVariables = std::move(variables); }

void ProvideVariables(EFI_RUNTIME_SERVICES& services) {
  services.GetVariable = GetVariable;
  services.GetNextVariableName = GetNextVariableName;
  services.SetVariable = SetVariable;
}

void Firmware::PresetVariable(const Variable& variable) { Store(variable); }
std::vector<Variable> Firmware::StoredVariables() const { return NonVolatileVariables(); }
std::vector<Variable>& Firmware::VariableWrites() { return gWrites; }
void Firmware::FilterWrites(std::function<EFI_STATUS(const Variable&)> filter) { gWriteFilter = std::move(filter); }

}  // namespace sim
