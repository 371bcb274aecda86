// Fetching and changing the strings of HII packages: the engine's own and those of the drivers that publish forms.
//
// Language codes are ASCII, such as "en-US".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/uefi/collation.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/hii_config.h"

// The engine's own package list; null when it could not be registered.
inline EFI_HII_HANDLE gEngineHiiHandle = nullptr;

// Stands for gEngineHiiHandle wherever a function here takes a package.
inline const EFI_HII_HANDLE kEnginePackage = reinterpret_cast<EFI_HII_HANDLE>(~UINTN{0});

// What the functions that return a string id return when they fail.
inline constexpr EFI_STRING_ID kInvalidStringId = 0xFFFF;

// Set by LocateHiiProtocols, without which the driver does not start.
inline EFI_HII_FONT_PROTOCOL* gHiiFont = nullptr;
inline EFI_HII_DATABASE_PROTOCOL* gHiiDatabase = nullptr;
inline EFI_HII_STRING_PROTOCOL* gHiiString = nullptr;
inline EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting = nullptr;

EFI_STATUS LocateHiiProtocols();

// Null when the firmware has neither version of the protocol.
EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation();

// The string in `language` or, without one, in the display language; failing that, in the best language there is.
std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::string_view language = {});

// One of our own texts (resources/string_ids.h) in the display language; empty when it cannot be had.
std::u16string EngineText(EFI_STRING_ID id);

// The string in the language that "PlatformLang" holds right now, whatever the display language is.
std::optional<std::u16string> GetHiiStringBuffer(EFI_HII_HANDLE package, EFI_STRING_ID id);

// Replaces a string's text in one language, or adds a string when `id` is 0. Returns the id.
EFI_STRING_ID SetHiiString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::string_view language,
                           std::u16string_view text);

// Adds a string that reads the same in every language of gLanguageList.
EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE package, std::u16string_view text);

// Replaces a string's text in every language of gLanguageList, or adds a string when `id` is 0. Returns the id.
EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string_view text);

// Fills the version numbers and the year into the title and the version line, in every language.
void UpdateVersionStrings();
