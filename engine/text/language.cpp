#include "engine/text/language.h"

#include "engine/text/hii_strings.h"
#include "platform/text.h"
#include "platform/uefi/global_variables.h"
#include "platform/variables.h"
#include "resources/string_ids.h"

namespace {

// An operating system can write anything into "PlatformLang"; no real code is longer.
constexpr size_t kMaxCodeLength = 39;

std::optional<std::string> ReadAsciiVariable(const CHAR16* name) {
  const auto value = ReadVariable(name, kGlobalVariableGuid);
  if (!value) return std::nullopt;
  return std::string(BoundedText(reinterpret_cast<const char*>(value->data()), value->size()));
}

std::vector<std::string> PlatformLanguageCodes() {
  auto codes = SplitLanguageCodes(ReadAsciiVariable(u"PlatformLangCodes").value_or(""));
  if (!codes.empty()) return codes;
  const auto current = SplitLanguageCodes(ReadPlatformLanguage().value_or(""));
  return {current.empty() ? std::string(kDefaultLanguage) : current.front()};
}

std::optional<std::string> MatchLanguage(const std::vector<std::string>& supported, std::string_view wanted) {
  std::optional<std::string> related;
  for (const std::string& code : supported) {
    const size_t agreeing =
        std::mismatch(wanted.begin(), wanted.end(), code.begin(), code.end()).first - wanted.begin();
    if (agreeing == 0) continue;
    if (agreeing == wanted.size()) return code;
    const bool same_primary_tag = wanted.find('-') <= agreeing;
    if (same_primary_tag) related = code;
  }
  return related;
}

}  // namespace

void InitializeLanguageList() {
  const auto codes = PlatformLanguageCodes();
  // The names cannot be taken out of the package again, so they are added only once.
  if (std::ranges::equal(codes, gLanguageList, {}, {}, &LANGUAGE_ENTRY::code)) return;

  gLanguageList.clear();
  for (const std::string& code : codes) {
    gLanguageList.push_back({code, GetHiiString(kEnginePackage, str::kLanguageName, code).value_or(u"")});
  }
  // Only now is it known which languages each name has to be added in.
  for (LANGUAGE_ENTRY& language : gLanguageList)
    language.name_id = NewStringAllLanguages(kEnginePackage, language.name);
}

std::optional<std::string> ReadPlatformLanguage() {
  auto code = ReadAsciiVariable(u"PlatformLang");
  if (code && code->size() > kMaxCodeLength) code->resize(kMaxCodeLength);
  return code;
}

std::vector<std::string> SplitLanguageCodes(std::string_view list) {
  std::vector<std::string> codes;
  while (!list.empty()) {
    const auto code = list.substr(0, list.find(';'));
    if (!code.empty()) codes.emplace_back(code);
    list.remove_prefix(std::min(code.size() + 1, list.size()));
  }
  return codes;
}

std::optional<std::string> SelectBestLanguage(const std::vector<std::string>& supported,
                                              std::initializer_list<std::string_view> candidates) {
  for (const std::string_view candidate : candidates) {
    if (auto match = MatchLanguage(supported, candidate.substr(0, candidate.find(';')))) return match;
  }
  return std::nullopt;
}
