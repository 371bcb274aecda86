#include "board/setup_forms/deletable_options.h"

#include "board/languages.h"
#include "board/setup_forms/setup.forms.h"
#include "platform/load_option.h"
#include "platform/services.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"

namespace board {
namespace {

constexpr UINT16 kChoices = forms::text::kOptionNameF - forms::text::kOptionName0 + 1;

void SetInEveryLanguage(EFI_HII_HANDLE package, EFI_STRING_ID id, const std::u16string& text) {
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  for (std::string_view rest = kLanguageCodes; strings && !rest.empty();) {
    const std::string language(rest.substr(0, rest.find(';')));
    strings->SetString(strings, package, id, language.c_str(), text.c_str(), nullptr);
    rest.remove_prefix(std::min(language.size() + 1, rest.size()));
  }
}

}  // namespace

EFI_STATUS PublishDeletableOptions(EFI_HII_HANDLE package) {
  UINT16 present = 0;
  for (UINT16 number = 0; number < kChoices; ++number) {
    const auto stored = ReadVariable(OptionVariableName(u"Boot", number).c_str(), kGlobalVariableGuid);
    const auto option = stored ? ParseLoadOption(*stored) : std::nullopt;
    if (!option) continue;
    present |= 1 << number;
    SetInEveryLanguage(package, forms::text::kOptionName0 + number, option->description);
  }
  return WriteVariable(forms::deletable_store::kName, forms::deletable_store::kGuid, kVolatileBootTime,
                       BytesOf(present));
}

}  // namespace board
