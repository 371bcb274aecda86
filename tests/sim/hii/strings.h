// The HII string protocol over the database's string packages. Strings have no fonts of their own here.
#pragma once

#include "tests/sim/hii/database.h"

namespace sim {

class HiiStrings {
 public:
  HiiStrings(EFI_HANDLE& handle, HiiDatabase& database);

 private:
  EFI_STATUS NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const CHAR8* language, const CHAR16* language_name,
                       const CHAR16* text, const EFI_FONT_INFO* font);
  EFI_STATUS GetString(const CHAR8* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, CHAR16* text, UINTN* size,
                       EFI_FONT_INFO** font);
  EFI_STATUS SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8* language, const CHAR16* text,
                       const EFI_FONT_INFO* font);
  EFI_STATUS GetLanguages(EFI_HII_HANDLE handle, CHAR8* languages, UINTN* size);
  EFI_STATUS GetSecondaryLanguages(EFI_HII_HANDLE handle, const CHAR8* primary, CHAR8* languages, UINTN* size);

  Bound<EFI_HII_STRING_PROTOCOL, HiiStrings> protocol_{this};
  HiiDatabase& database_;
};

}  // namespace sim
