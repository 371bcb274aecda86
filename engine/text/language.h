// The languages that the platform offers, the one being shown, and matching a language against those of a package.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/hii.h"

inline constexpr std::string_view kDefaultLanguage = "en-US";

struct LANGUAGE_ENTRY {
  std::string code;
  std::u16string name;    // In the language itself.
  EFI_STRING_ID name_id;  // A string of the engine's package that shows `name` whatever the display language.
};

// In the order of "PlatformLangCodes". Empty until the console or the POST flow starts.
inline std::vector<LANGUAGE_ENTRY> gLanguageList;

// The display language. Assigning a code switches every later GetHiiString to it; while it is empty, the next one
// fills it from "PlatformLang".
inline std::string gPlatformLangCache;

void InitializeLanguageList();

// The stored "PlatformLang".
std::optional<std::string> ReadPlatformLanguage();

// The codes of a ';'-separated list, without empty ones.
std::vector<std::string> SplitLanguageCodes(std::string_view list);

// The supported language for the first candidate that has one. "fr" and "fr-CA" both find "fr-FR".
std::optional<std::string> SelectBestLanguage(const std::vector<std::string>& supported,
                                              std::initializer_list<std::string_view> candidates);
