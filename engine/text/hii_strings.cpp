#include "engine/text/hii_strings.h"

#include <span>

#include "engine/build_settings.h"
#include "engine/text/language.h"
#include "platform/print.h"
#include "platform/services.h"
#include "resources/string_ids.h"

namespace {

// The fallback for a language that a package lacks: "PlatformLang" as it was last read.
std::optional<std::string> gFallbackLanguage;

template <typename Protocol>
bool Locate(Protocol*& interface) {
  if (!interface) interface = LocateProtocol<Protocol>();
  return interface != nullptr;
}

EFI_HII_HANDLE RealHandle(EFI_HII_HANDLE package) { return package == kEnginePackage ? gEngineHiiHandle : package; }

const std::string& GetPlatformLanguage(bool refresh) {
  if (refresh || !gFallbackLanguage) gFallbackLanguage = ReadPlatformLanguage().value_or(std::string(kDefaultLanguage));
  return *gFallbackLanguage;
}

std::vector<std::string> GetSupportedLanguages(EFI_HII_HANDLE package) {
  UINTN size = 0;
  std::string list;
  if (gHiiString->GetLanguages(gHiiString, package, list.data(), &size) != EFI_BUFFER_TOO_SMALL) return {};
  list.resize(size);
  if (EFI_ERROR(gHiiString->GetLanguages(gHiiString, package, list.data(), &size))) return {};
  return SplitLanguageCodes(list.c_str());
}

EFI_STATUS ReadString(EFI_HII_HANDLE package, EFI_STRING_ID id, const std::string& language, std::u16string& text) {
  // The database walks through the package for every call, so offer room for most texts at once.
  UINTN size = 128 * sizeof(CHAR16);
  const auto read = [&] {
    text.assign(size / sizeof(CHAR16), u'\0');
    return gHiiString->GetString(gHiiString, language.c_str(), package, id, text.data(), &size, nullptr);
  };
  EFI_STATUS status = read();
  if (status == EFI_BUFFER_TOO_SMALL) status = read();
  text = std::u16string(text.c_str());
  return status;
}

std::optional<std::u16string> GetHiiStringInLanguage(EFI_HII_HANDLE package, EFI_STRING_ID id,
                                                     std::string_view language) {
  const auto supported = GetSupportedLanguages(package);
  if (supported.empty()) return std::nullopt;
  const auto best = SelectBestLanguage(supported, {language, GetPlatformLanguage(false), kDefaultLanguage});

  std::u16string text;
  EFI_STATUS status = ReadString(package, id, best.value_or(supported.front()), text);
  for (auto other = supported.begin(); status == EFI_INVALID_LANGUAGE && other != supported.end(); ++other) {
    status = ReadString(package, id, *other, text);
  }
  return EFI_ERROR(status) ? std::nullopt : std::optional(std::move(text));
}

// RFC 4647's lookup: the code is shortened subtag by subtag until a supported language starts with it.
std::optional<std::string> LookUpLanguage(const std::vector<std::string>& supported, std::string_view code) {
  while (!code.empty()) {
    for (const std::string& language : supported) {
      if (language.starts_with(code)) return language;
    }
    const size_t dash = code.rfind('-');
    code = code.substr(0, dash == code.npos ? 0 : dash);
  }
  return std::nullopt;
}

template <typename... Arguments>
bool FormatInPlace(EFI_STRING_ID id, std::string_view language, const Arguments&... arguments) {
  const auto format = GetHiiString(kEnginePackage, id, language);
  if (format) SetHiiString(kEnginePackage, id, language, Format(*format, arguments...));
  return format.has_value();
}

}  // namespace

EFI_STATUS LocateHiiProtocols() {
  const bool found = Locate(gHiiFont) && Locate(gHiiDatabase) && Locate(gHiiString) && Locate(gHiiConfigRouting);
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation() {
  auto* collation = LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>();
  return collation ? collation : LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>(kUnicodeCollation1ProtocolGuid);
}

std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::string_view language) {
  if (EFI_ERROR(LocateHiiProtocols())) return std::nullopt;
  if (language.empty() && gPlatformLangCache.empty()) {
    const auto stored = ReadPlatformLanguage();
    if (!stored) return std::nullopt;
    gPlatformLangCache = *stored;
  }
  if (auto text = GetHiiStringInLanguage(RealHandle(package), id, language.empty() ? gPlatformLangCache : language)) {
    return text;
  }
  return GetHiiStringInLanguage(RealHandle(package), id, kDefaultLanguage);
}

std::u16string EngineText(EFI_STRING_ID id) { return GetHiiString(kEnginePackage, id).value_or(u""); }

std::optional<std::u16string> GetHiiStringBuffer(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  if (EFI_ERROR(LocateHiiProtocols())) return std::nullopt;
  return GetHiiStringInLanguage(RealHandle(package), id, GetPlatformLanguage(true));
}

EFI_STRING_ID SetHiiString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::string_view language,
                           std::u16string_view text) {
  if (EFI_ERROR(LocateHiiProtocols())) return kInvalidStringId;
  package = RealHandle(package);
  const auto best = LookUpLanguage(GetSupportedLanguages(package), language);
  if (!best) return kInvalidStringId;

  const std::u16string terminated(text);
  const EFI_STATUS status =
      id == 0 ? gHiiString->NewString(gHiiString, package, &id, best->c_str(), nullptr, terminated.c_str(), nullptr)
              : gHiiString->SetString(gHiiString, package, id, best->c_str(), terminated.c_str(), nullptr);
  return EFI_ERROR(status) ? kInvalidStringId : id;
}

EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE package, std::u16string_view text) {
  if (gLanguageList.empty()) return kInvalidStringId;
  EFI_STRING_ID id = SetHiiString(package, 0, gLanguageList.front().code, text);
  if (id == kInvalidStringId) return id;

  for (const LANGUAGE_ENTRY& language : std::span(gLanguageList).subspan(1)) {
    if (SetHiiString(package, id, language.code, text) == id) continue;
    // Some databases number each language's strings apart. Then the id that this language hands out serves for all.
    const EFI_STRING_ID own_id = SetHiiString(package, 0, language.code, text);
    if (own_id == kInvalidStringId) continue;
    id = own_id;
    for (const LANGUAGE_ENTRY& other : gLanguageList) SetHiiString(package, id, other.code, text);
  }
  return id;
}

EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string_view text) {
  for (const LANGUAGE_ENTRY& language : gLanguageList) {
    const EFI_STRING_ID set = SetHiiString(package, id, language.code, text);
    if (set != kInvalidStringId) id = set;
  }
  return id;
}

void UpdateVersionStrings() {
  const auto& [major, minor, build, year] = gBuildSettings;
  for (const LANGUAGE_ENTRY& language : gLanguageList) {
    if (!FormatInPlace(str::kVersionLine, language.code, major, minor, build, year)) return;
    if (!FormatInPlace(str::kSetupTitle, language.code, year)) return;
  }
}
