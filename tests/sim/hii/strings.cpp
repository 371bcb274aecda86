/*
 * Serves the HII string protocol from the string packages held by the database. Arguments are
 * checked first, then the handle is looked up, then, where one is given, the language within that
 * list. Texts go out through one helper with the usual UEFI two-call pattern, where a call with
 * too small a buffer learns the size. Changes to the texts are made at a raised TPL, and ids are
 * positions counted from 1.
 */
#include "tests/sim/hii/strings.h"

#include "platform/owners.h"

namespace sim {
namespace {

constexpr size_t kLastStringId = 0xFFFF;

// A null buffer is accepted only with a size of 0, which asks how much room is needed.
bool IsValidBuffer(const void* buffer, const UINTN* size) { return size && (buffer || *size == 0); }

// Sets `size` only when the text does not fit.
template <typename Char>
EFI_STATUS Deliver(const std::basic_string<Char>& text, Char* buffer, UINTN* size) {
  // Counted in bytes with the terminator: u"cinq" needs (4 + 1) * 2 = 10.
  const size_t needed = (text.size() + 1) * sizeof(Char);
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, text.c_str(), needed);
  return EFI_SUCCESS;
}

}  // namespace

HiiStrings::HiiStrings(EFI_HANDLE& handle, HiiDatabase& database) : database_(database) {
  protocol_.NewString = Method<&HiiStrings::NewString>::Call;
  protocol_.GetString = Method<&HiiStrings::GetString>::Call;
  protocol_.SetString = Method<&HiiStrings::SetString>::Call;
  protocol_.GetLanguages = Method<&HiiStrings::GetLanguages>::Call;
  protocol_.GetSecondaryLanguages = Method<&HiiStrings::GetSecondaryLanguages>::Call;
  InstallProtocol(handle, protocol_.Interface());
}

// The new id exists in every language: in the others its text is empty, so that no fallback to another takes place.
EFI_STATUS HiiStrings::NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const CHAR8* language,
                                 const CHAR16* language_name, const CHAR16* text, const EFI_FONT_INFO*) {
  if (!handle || !id || !language || !text) return EFI_INVALID_PARAMETER;
  PackageList* list = database_.Find(handle);
  if (!list) return EFI_NOT_FOUND;
  // Ids have 16 bits, so no further one could be returned.
  if (list->StringCount() == kLastStringId) return EFI_OUT_OF_RESOURCES;

  // Holds back event callbacks up to TPL_NOTIFY while the new id exists in only some of the
  // languages.
  const RaisedTpl locked(TPL_NOTIFY);
  StringPackage* package = list->Strings(language);
  const bool new_language = !package;
  if (new_language) {
    // The name takes id 1; `language_name` matters only for a language new to the list.
    StringPackage blank{language, {language_name ? language_name : u""}};
    // Filled up with empty texts so that ids line up with the other languages. With four strings
    // in English, a new French package gets its name and three empty texts, and both then append
    // id 5.
    blank.texts.resize(std::max<size_t>(list->StringCount(), 1), u"");
    package = &list->strings.emplace_back(std::move(blank));
  }
  for (StringPackage& each : list->strings) each.texts.emplace_back(&each == package ? text : u"");
  *id = static_cast<EFI_STRING_ID>(package->texts.size());
  // Runs after the append, so the serialized package already holds the new string.
  if (new_language) database_.Notify(EFI_HII_DATABASE_NOTIFY_NEW_PACK, *list, package->Serialize());
  return EFI_SUCCESS;
}

EFI_STATUS HiiStrings::GetString(const CHAR8* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, CHAR16* text,
                                 UINTN* size, EFI_FONT_INFO** font) {
  if (!language || !handle || id == 0 || !IsValidBuffer(text, size)) return EFI_INVALID_PARAMETER;
  PackageList* list = database_.Find(handle);
  if (!list) return EFI_NOT_FOUND;
  const StringPackage* package = list->Strings(language);
  if (const std::u16string* found = package ? package->Find(id) : nullptr) {
    if (font) *font = nullptr;
    // Deliver reads *size as the room available, so the real size is stored only afterwards, and
    // on success too.
    const EFI_STATUS status = Deliver(*found, text, size);
    *size = (found->size() + 1) * sizeof(CHAR16);
    return status;
  }
  // Tells an id missing only in this language from one that no language has.
  for (const StringPackage& other : list->strings) {
    if (other.Find(id)) return EFI_INVALID_LANGUAGE;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS HiiStrings::SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8* language, const CHAR16* text,
                                 const EFI_FONT_INFO*) {
  if (!handle || id == 0 || !language || !text) return EFI_INVALID_PARAMETER;
  PackageList* list = database_.Find(handle);
  StringPackage* package = list ? list->Strings(language) : nullptr;
  if (!package) return EFI_NOT_FOUND;
  // Skipped ids count towards the size, so one of them can be given its first text here.
  if (id > package->texts.size()) return EFI_OUT_OF_RESOURCES;  // Odd, but what real firmware answers.
  const RaisedTpl locked(TPL_NOTIFY);
  package->texts[id - 1] = text;
  return EFI_SUCCESS;
}

EFI_STATUS HiiStrings::GetLanguages(EFI_HII_HANDLE handle, CHAR8* languages, UINTN* size) {
  if (!handle || !IsValidBuffer(languages, size)) return EFI_INVALID_PARAMETER;
  const PackageList* list = database_.Find(handle);
  if (!list || list->strings.empty()) return EFI_NOT_FOUND;
  std::string all;
  // Every entry gets a ';' in front, and the first one is cut off below. That needs at least one
  // package, which the check above ensures.
  for (const StringPackage& package : list->strings) all += ';' + package.languages;
  return Deliver(all.substr(1), languages, size);
}

EFI_STATUS HiiStrings::GetSecondaryLanguages(EFI_HII_HANDLE handle, const CHAR8* primary, CHAR8* languages,
                                             UINTN* size) {
  if (!handle || !primary || !IsValidBuffer(languages, size)) return EFI_INVALID_PARAMETER;
  PackageList* list = database_.Find(handle);
  if (!list) return EFI_NOT_FOUND;
  const StringPackage* package = list->Strings(primary);
  const size_t separator = package ? package->languages.find(';') : std::string::npos;
  // Covers both an unknown primary language and one without secondary languages.
  if (separator == std::string::npos) return EFI_INVALID_LANGUAGE;
  return Deliver(package->languages.substr(separator + 1), languages, size);
}

}  // namespace sim
