#include "boot/services/ui_provider.h"

#include <algorithm>

#include "boot/options/option_list.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "engine/text/language.h"
#include "platform/services.h"
#include "platform/text.h"

namespace {

// gLanguageList in the provider's layout. It has texts of its own, as the provider may look at any time.
struct SharedLanguages {
  void Update() {
    if (std::ranges::equal(languages, gLanguageList, {}, &LANGUAGE_ENTRY::code, &LANGUAGE_ENTRY::code)) return;
    languages = gLanguageList;
    count = languages.size();
    wide_codes.resize(count);
    records.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const auto& [code, name, name_id] = languages[i];
      wide_codes[i] = Widen(code);
      records[i] = {code.c_str(), wide_codes[i].c_str(), name.c_str(), name_id};
    }
    first = records.data();
  }

  std::vector<LANGUAGE_ENTRY> languages;
  std::vector<std::u16string> wide_codes;
  std::vector<POST_UI_LANGUAGE> records;
  POST_UI_LANGUAGE* first = nullptr;
  UINTN count = 0;
};

SharedLanguages gSharedLanguages;

// The status is that of the last parameter.
EFI_STATUS ShareEngineState(const POST_UI_PROVIDER_PROTOCOL& provider) {
  const auto share = [&](PostUiParameter id, void* first, void* second) {
    return provider.UiSetParameter(id, true, first, second);
  };
  gSharedLanguages.Update();
  share(PostUiParameter::StringPackage, &gEngineHiiHandle, nullptr);
  share(PostUiParameter::Languages, &gSharedLanguages.first, &gSharedLanguages.count);
  share(PostUiParameter::GraphicsOutput, &gGraphicsOutput, nullptr);
  if (gEngineFlags.provider_has_status == 0) share(PostUiParameter::PostStatus, nullptr, &gPostStatus);
  share(PostUiParameter::LogoMode, nullptr, &gLogoMode);
  share(PostUiParameter::EngineFlags, nullptr, &gEngineFlags);
  share(PostUiParameter::DisabledBootNumber, nullptr, &gBootOptionList.disabled_number);
  share(PostUiParameter::DisabledDriverNumber, nullptr, &gDriverOptionList.disabled_number);
  share(PostUiParameter::BootLogoTable, nullptr, &gBootLogoTable);
  return share(PostUiParameter::BootLogoTableKey, nullptr, &gBootLogoTableKey);
}

}  // namespace

POST_UI_PROVIDER_PROTOCOL* BindPostUiProvider() {
  if (!gPostUiProvider) gPostUiProvider = LocateProtocol<POST_UI_PROVIDER_PROTOCOL>();
  if (!gPostUiProvider) return nullptr;
  const EFI_STATUS status = ShareEngineState(*gPostUiProvider);
  gPostUiProvider->UiInitialize(gImageHandle, gST);
  return EFI_ERROR(status) ? nullptr : gPostUiProvider;
}
