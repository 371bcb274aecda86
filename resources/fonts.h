// The fonts: the one inside the driver, and the firmware files in which a board may bring its own.
#pragma once

#include "platform/bytes.h"

inline constexpr char kBuiltInFontName[] = "DroidSans.ttf";

// TrueType data with Latin, Cyrillic and every other character of the product's and the board's texts.
// Our FreeType reads only from memory, so a typeface is made from an SkMemoryStream over these bytes.
Bytes BuiltInFont();

// A file's name is also the id by which a text asks for its font.
inline constexpr EFI_GUID kMainFontGuid = Guid("10131007-9EDD-469F-A07A-6D875C1FF85F");
inline constexpr EFI_GUID kSecondFontGuid = Guid("5C617E2E-B148-41C2-A6BA-886BC6A09420");
inline constexpr EFI_GUID kThirdFontGuid = Guid("F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1");

// In the order of loading.
inline constexpr EFI_GUID kFontFileGuids[] = {kMainFontGuid, kSecondFontGuid, kThirdFontGuid};
