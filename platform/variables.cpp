#include "platform/variables.h"

#include "platform/services.h"

EFI_STATUS ReadVariableInto(const CHAR16* name, const EFI_GUID& guid, Buffer& value, UINT32* attributes) {
  value.clear();
  UINTN size = 0;
  EFI_STATUS status = gRT->GetVariable(name, &guid, nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  value.resize(size);
  status = gRT->GetVariable(name, &guid, attributes, &size, value.data());
  value.resize(EFI_ERROR(status) ? 0 : size);
  return status;
}

std::optional<Buffer> ReadVariable(const CHAR16* name, const EFI_GUID& guid, UINT32* attributes) {
  Buffer value;
  if (EFI_ERROR(ReadVariableInto(name, guid, value, attributes))) return std::nullopt;
  return value;
}

EFI_STATUS WriteVariable(const CHAR16* name, const EFI_GUID& guid, UINT32 attributes, Bytes value) {
  return gRT->SetVariable(name, &guid, attributes, value.size(), value.data());
}

EFI_STATUS DeleteVariable(const CHAR16* name, const EFI_GUID& guid) { return WriteVariable(name, guid, 0, {}); }

std::vector<std::u16string> ListVariables(const EFI_GUID& guid) {
  constexpr size_t kUsualNameLength = 64;
  std::vector<std::u16string> names;
  std::vector<CHAR16> name(kUsualNameLength);
  EFI_GUID vendor{};
  while (true) {
    const UINTN room = name.size() * sizeof(CHAR16);
    UINTN size = room;
    const EFI_STATUS status = gRT->GetNextVariableName(&size, name.data(), &vendor);
    if (status == EFI_BUFFER_TOO_SMALL && size > room) {
      name.resize(size / sizeof(CHAR16) + 1);
    } else if (EFI_ERROR(status)) {
      return names;
    } else if (vendor == guid) {
      names.emplace_back(name.data());
    }
  }
}
