#include "engine/installed_passwords.h"

#include "engine/hooks.h"
#include "engine/variables/cache.h"
#include "platform/variables/engine_settings.h"

namespace {

bool IsInstalled(Bytes field) {
  return std::any_of(field.begin(), field.end(), [](uint8_t byte) { return byte != 0; });
}

}  // namespace

Buffer ReadPasswordVariable() {
  Buffer cached = GetCachedVariable(var::kEngineSettings);
  if (cached.size() == sizeof(ENGINE_SETTINGS_VARIABLE)) return cached;
  return ReadVariableByIndex(var::kEngineSettings);
}

InstalledPasswords GetInstalledPasswords() {
  const Buffer value = ReadPasswordVariable();
  if (value.size() != sizeof(ENGINE_SETTINGS_VARIABLE)) return {};
  ByteReader in(value);
  return {.first = IsInstalled(in.Take(sizeof(ENGINE_SETTINGS_VARIABLE::first_password))),
          .second = IsInstalled(in.Take(sizeof(ENGINE_SETTINGS_VARIABLE::second_password)))};
}

Buffer DuplicateEncodedPassword(std::u16string_view password, size_t size) {
  Buffer field(size);
  CopyBytes(field, ElementBytes(password));
  if (!password.empty()) EncodePasswordHook(field);
  return field;
}
