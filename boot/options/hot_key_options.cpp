#include "boot/options/hot_key_options.h"

#include "engine/host.h"
#include "platform/load_option.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/text_console.h"
#include "platform/variables.h"

namespace {

constexpr CHAR16 kBootOptionSupportName[] = u"BootOptionSupport";

// The key data has a bit for each modifier, and the number of keys in its top two bits.
constexpr int kKeyCountShift = 30;
constexpr struct {
  UINT32 bit;
  UINT32 shift_state;
} kModifiers[] = {
    {1 << 8, EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED},
    {1 << 9, EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED},
    {1 << 10, EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED},
    {1 << 11, EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED},
    {1 << 12, EFI_MENU_KEY_PRESSED},
    {1 << 13, EFI_SYS_REQ_PRESSED},
};

bool IsOptionUnchanged(const BOOT_HOTKEY_ENTRY& key) {
  const auto option = ReadVariable(OptionVariableName(u"Boot", key.boot_option).c_str(), kGlobalVariableGuid);
  UINT32 crc = 0;
  if (option) gBS->CalculateCrc32(option->data(), option->size(), &crc);
  return crc != 0 && crc == key.boot_option_crc;
}

void AnnounceHotKeySupport() {
  UINT32 attributes = 0;
  const auto stored = ReadVariable(kBootOptionSupportName, kGlobalVariableGuid, &attributes);
  const UINT32 support = ReadAt<UINT32>(stored.value_or(Buffer())).value_or(0) | EFI_BOOT_OPTION_SUPPORT_KEY;
  WriteVariable(kBootOptionSupportName, kGlobalVariableGuid, stored ? attributes : kVolatileRuntime, BytesOf(support));
}

}  // namespace

std::optional<BOOT_HOTKEY_ENTRY> ParseBootHotKey(Bytes stored) {
  ByteReader in(stored);
  BOOT_HOTKEY_ENTRY key{};
  const UINT32 key_data = in.U32();
  key.boot_option_crc = in.U32();
  key.boot_option = in.U16();
  for (UINT32 i = 0; i < key_data >> kKeyCountShift; ++i) {
    key.scan_code |= in.U16();
    key.unicode_char |= in.U16();
  }
  if (!in.Ok()) return std::nullopt;

  key.shift_state = EFI_SHIFT_STATE_VALID;
  for (const auto& modifier : kModifiers) {
    if (key_data & modifier.bit) key.shift_state |= modifier.shift_state;
  }
  return key;
}

void LoadBootHotKeys() {
  gBootHotKeyList.clear();
  for (const std::u16string& name : ListVariables(kGlobalVariableGuid)) {
    if (!ParseOptionNumber(ToUpper(name), u"KEY")) continue;
    const auto key = ParseBootHotKey(ReadVariable(name.c_str(), kGlobalVariableGuid).value_or(Buffer()));
    if (key && IsOptionUnchanged(*key)) gBootHotKeyList.push_back(*key);
  }
}

void BuildBootHotKeyList() {
  AnnounceHotKeySupport();
  LoadBootHotKeys();
}
