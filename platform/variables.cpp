#include "platform/variables.h"

#include "platform/services.h"

std::optional<Buffer> ReadVariable(const CHAR16* name, const EFI_GUID& guid, UINT32* attributes) {
  UINTN size = 0;
  if (gRT->GetVariable(name, &guid, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return std::nullopt;
  Buffer value(size);
  if (EFI_ERROR(gRT->GetVariable(name, &guid, attributes, &size, value.data()))) return std::nullopt;
  value.resize(size);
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
