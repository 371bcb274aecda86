// The HII font protocol, for the system font alone: GetGlyph and StringToImage. The other two functions are absent.
#pragma once

#include "tests/sim/hii/database.h"

namespace sim {

class HiiFont {
 public:
  HiiFont(EFI_HANDLE& handle, const HiiDatabase& database);

 private:
  EFI_STATUS StringToImage(EFI_HII_OUT_FLAGS flags, const CHAR16* text, const EFI_FONT_DISPLAY_INFO* look,
                           EFI_IMAGE_OUTPUT** output, UINTN x, UINTN y, EFI_HII_ROW_INFO** rows, UINTN* row_count,
                           UINTN* columns);
  EFI_STATUS GetGlyph(CHAR16 character, const EFI_FONT_DISPLAY_INFO* look, EFI_IMAGE_OUTPUT** output, UINTN* baseline);

  Bound<EFI_HII_FONT_PROTOCOL, HiiFont> protocol_{this};
  const HiiDatabase& database_;
};

}  // namespace sim
