// The strings of one package list in one language.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/hii.h"

namespace sim {

struct StringPackage {
  // `package` includes its header. Nothing comes of a malformed one, or one with compressed strings.
  static std::optional<StringPackage> Parse(Bytes package);
  Buffer Serialize() const;

  std::string PrimaryLanguage() const { return languages.substr(0, languages.find(';')); }
  const std::u16string* Find(EFI_STRING_ID id) const {
    return id != 0 && id <= texts.size() && texts[id - 1] ? &*texts[id - 1] : nullptr;
  }

  std::string languages;                             // The primary language, then any secondary ones behind ';'.
  std::vector<std::optional<std::u16string>> texts;  // From id 1, the language's name; a skipped id has no text.
};

}  // namespace sim
