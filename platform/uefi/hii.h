// The Human Interface Infrastructure: packages of strings, fonts, images and forms, the database that holds them, and
// the protocols that read them.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"
#include "platform/uefi/graphics.h"

using EFI_HII_HANDLE = void*;
using EFI_FONT_HANDLE = void*;
using EFI_STRING = CHAR16*;
using EFI_STRING_ID = UINT16;
using EFI_IMAGE_ID = UINT16;

// Packages

inline constexpr UINT8 EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr UINT8 EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr UINT8 EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr UINT8 EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr UINT8 EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr UINT8 EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr UINT8 EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr UINT8 EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr UINT8 EFI_HII_PACKAGE_KEYBOARD_LAYOUT = 0x09;
inline constexpr UINT8 EFI_HII_PACKAGE_ANIMATIONS = 0x0A;
inline constexpr UINT8 EFI_HII_PACKAGE_END = 0xDF;

// The blocks that follow a string package's header. String ids count up from 1 along them.
enum class StringBlock : UINT8 {
  End = 0x00,
  Scsu = 0x10,
  ScsuFont = 0x11,
  Scsus = 0x12,
  ScsusFont = 0x13,
  Ucs2 = 0x14,
  Ucs2Font = 0x15,
  Ucs2s = 0x16,
  Ucs2sFont = 0x17,
  Duplicate = 0x20,
  Skip2 = 0x21,
  Skip1 = 0x22,
  Ext1 = 0x30,
  Ext2 = 0x31,
  Ext4 = 0x32,
};

// The blocks of an image package. Image ids count up from 1 along them.
enum class ImageBlock : UINT8 {
  End = 0x00,
  OneBit = 0x10,
  OneBitTransparent = 0x11,
  FourBit = 0x12,
  FourBitTransparent = 0x13,
  EightBit = 0x14,
  EightBitTransparent = 0x15,
  TwentyFourBit = 0x16,
  TwentyFourBitTransparent = 0x17,
  Jpeg = 0x18,
  Png = 0x19,
  Duplicate = 0x20,
  Skip2 = 0x21,
  Skip1 = 0x22,
  Ext1 = 0x30,
  Ext2 = 0x31,
  Ext4 = 0x32,
};

inline constexpr UINTN EFI_GLYPH_WIDTH = 8;
inline constexpr UINTN EFI_GLYPH_HEIGHT = 19;
inline constexpr UINT8 EFI_GLYPH_NON_SPACING = 0x01;
inline constexpr UINT8 EFI_GLYPH_WIDE = 0x02;

// Characters inside a string that choose the width of the glyphs after them.
inline constexpr CHAR16 NARROW_CHAR = 0xFFF0;
inline constexpr CHAR16 WIDE_CHAR = 0xFFF1;
inline constexpr CHAR16 NON_BREAKING_CHAR = 0xFFF2;

#pragma pack(push, 1)

// Followed by the packages, of which the last is EFI_HII_PACKAGE_END. The length includes this header.
struct EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  UINT32 PackageLength;
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

struct EFI_HII_PACKAGE_HEADER {
  UINT32 Length : 24;  // Includes this header.
  UINT32 Type : 8;
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

struct EFI_HII_GUID_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  EFI_GUID Guid;
};
static_assert(sizeof(EFI_HII_GUID_PACKAGE_HDR) == 20);

// Followed by the language code in ASCII with its terminator, which HdrSize includes.
struct EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  UINT32 HdrSize;
  UINT32 StringInfoOffset;
  CHAR16 LanguageWindow[16];
  EFI_STRING_ID LanguageName;
};
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 46);

struct EFI_HII_IMAGE_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  UINT32 ImageInfoOffset;
  UINT32 PaletteInfoOffset;
};
static_assert(sizeof(EFI_HII_IMAGE_PACKAGE_HDR) == 12);

// Followed by the narrow glyphs and then the wide ones, each sorted by character.
struct EFI_HII_SIMPLE_FONT_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  UINT16 NumberOfNarrowGlyphs;
  UINT16 NumberOfWideGlyphs;
};
static_assert(sizeof(EFI_HII_SIMPLE_FONT_PACKAGE_HDR) == 8);

// One byte to a pixel row; the highest bit is the leftmost pixel.
struct EFI_NARROW_GLYPH {
  CHAR16 UnicodeWeight;
  UINT8 Attributes;
  UINT8 GlyphCol1[EFI_GLYPH_HEIGHT];
};
static_assert(sizeof(EFI_NARROW_GLYPH) == 22);

struct EFI_WIDE_GLYPH {
  CHAR16 UnicodeWeight;
  UINT8 Attributes;
  UINT8 GlyphCol1[EFI_GLYPH_HEIGHT];
  UINT8 GlyphCol2[EFI_GLYPH_HEIGHT];
  UINT8 Pad[3];
};
static_assert(sizeof(EFI_WIDE_GLYPH) == 44);

#pragma pack(pop)

// On the handle of an image that carries a package list as a resource; the interface is that list.
struct EFI_HII_PACKAGE_LIST_PROTOCOL : EFI_HII_PACKAGE_LIST_HEADER {
  static constexpr EFI_GUID kGuid = Guid("6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC");
};

// The database

using EFI_HII_DATABASE_NOTIFY_TYPE = UINTN;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 0x01;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 0x02;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 0x04;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 0x08;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI*)(UINT8 package_type, const EFI_GUID* package_guid,
                                                    const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE handle,
                                                    EFI_HII_DATABASE_NOTIFY_TYPE notify_type);

struct EFI_HII_KEYBOARD_LAYOUT;

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("EF9FC172-A1B2-4693-B327-6D32FC416042");
  using Self = EFI_HII_DATABASE_PROTOCOL;

  EFI_STATUS(EFIAPI* NewPackageList)
  (const Self* self, const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
  EFI_STATUS(EFIAPI* RemovePackageList)(const Self* self, EFI_HII_HANDLE handle);
  EFI_STATUS(EFIAPI* UpdatePackageList)
  (const Self* self, EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list);
  EFI_STATUS(EFIAPI* ListPackageLists)
  (const Self* self, UINT8 package_type, const EFI_GUID* package_guid, UINTN* size, EFI_HII_HANDLE* handles);
  EFI_STATUS(EFIAPI* ExportPackageLists)
  (const Self* self, EFI_HII_HANDLE handle, UINTN* size, EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS(EFIAPI* RegisterPackageNotify)
  (const Self* self, UINT8 package_type, const EFI_GUID* package_guid, EFI_HII_DATABASE_NOTIFY notify,
   EFI_HII_DATABASE_NOTIFY_TYPE notify_type, EFI_HANDLE* registration);
  EFI_STATUS(EFIAPI* UnregisterPackageNotify)(const Self* self, EFI_HANDLE registration);
  EFI_STATUS(EFIAPI* FindKeyboardLayouts)(const Self* self, UINT16* size, EFI_GUID* layouts);
  EFI_STATUS(EFIAPI* GetKeyboardLayout)
  (const Self* self, const EFI_GUID* guid, UINT16* size, EFI_HII_KEYBOARD_LAYOUT* layout);
  EFI_STATUS(EFIAPI* SetKeyboardLayout)(const Self* self, const EFI_GUID* guid);
  EFI_STATUS(EFIAPI* GetPackageListHandle)(const Self* self, EFI_HII_HANDLE handle, EFI_HANDLE* driver);
};
static_assert(sizeof(EFI_HII_DATABASE_PROTOCOL) == 88);

// Strings

struct EFI_FONT_INFO {
  UINT32 FontStyle;
  UINT16 FontSize;
  CHAR16 FontName[1];
};
static_assert(sizeof(EFI_FONT_INFO) == 8);

// All sizes are in bytes and include the terminator. Lists of languages are separated by ';'.
struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("0FD96974-23AA-4CDC-B9CB-98D17750322A");
  using Self = EFI_HII_STRING_PROTOCOL;

  EFI_STATUS(EFIAPI* NewString)
  (const Self* self, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const CHAR8* language, const CHAR16* language_name,
   const CHAR16* text, const EFI_FONT_INFO* font);
  EFI_STATUS(EFIAPI* GetString)
  (const Self* self, const CHAR8* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, CHAR16* text, UINTN* size,
   EFI_FONT_INFO** font);
  EFI_STATUS(EFIAPI* SetString)
  (const Self* self, EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8* language, const CHAR16* text,
   const EFI_FONT_INFO* font);
  EFI_STATUS(EFIAPI* GetLanguages)(const Self* self, EFI_HII_HANDLE handle, CHAR8* languages, UINTN* size);
  EFI_STATUS(EFIAPI* GetSecondaryLanguages)
  (const Self* self, EFI_HII_HANDLE handle, const CHAR8* primary, CHAR8* languages, UINTN* size);
};
static_assert(sizeof(EFI_HII_STRING_PROTOCOL) == 40);

// Images

inline constexpr UINT32 EFI_IMAGE_TRANSPARENT = 0x01;

using EFI_HII_DRAW_FLAGS = UINT32;
inline constexpr EFI_HII_DRAW_FLAGS EFI_HII_DRAW_FLAG_CLIP = 0x01;
inline constexpr EFI_HII_DRAW_FLAGS EFI_HII_DRAW_FLAG_FORCE_TRANS = 0x10;
inline constexpr EFI_HII_DRAW_FLAGS EFI_HII_DRAW_FLAG_FORCE_OPAQUE = 0x20;
inline constexpr UINT32 EFI_HII_DIRECT_TO_SCREEN = 0x80;  // For drawing both images and strings.

struct EFI_IMAGE_INPUT {
  UINT32 Flags;
  UINT16 Width;
  UINT16 Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};
static_assert(sizeof(EFI_IMAGE_INPUT) == 16);

struct EFI_IMAGE_OUTPUT {
  UINT16 Width;
  UINT16 Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;  // With EFI_HII_DIRECT_TO_SCREEN.
  } Image;
};
static_assert(sizeof(EFI_IMAGE_OUTPUT) == 16);

struct EFI_HII_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("31A6406A-6BDF-4E46-B2A2-EBAA89C40920");
  using Self = EFI_HII_IMAGE_PROTOCOL;

  EFI_STATUS(EFIAPI* NewImage)(const Self* self, EFI_HII_HANDLE handle, EFI_IMAGE_ID* id, const EFI_IMAGE_INPUT* image);
  EFI_STATUS(EFIAPI* GetImage)(const Self* self, EFI_HII_HANDLE handle, EFI_IMAGE_ID id, EFI_IMAGE_INPUT* image);
  EFI_STATUS(EFIAPI* SetImage)(const Self* self, EFI_HII_HANDLE handle, EFI_IMAGE_ID id, const EFI_IMAGE_INPUT* image);
  EFI_STATUS(EFIAPI* DrawImage)
  (const Self* self, EFI_HII_DRAW_FLAGS flags, const EFI_IMAGE_INPUT* image, EFI_IMAGE_OUTPUT** output, UINTN x,
   UINTN y);
  EFI_STATUS(EFIAPI* DrawImageId)
  (const Self* self, EFI_HII_DRAW_FLAGS flags, EFI_HII_HANDLE handle, EFI_IMAGE_ID id, EFI_IMAGE_OUTPUT** output,
   UINTN x, UINTN y);
};
static_assert(sizeof(EFI_HII_IMAGE_PROTOCOL) == 40);

// Fonts

using EFI_HII_OUT_FLAGS = UINT32;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP_CLEAN_Y = 0x04;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP_CLEAN_X = 0x08;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_LINE_BREAK = 0x40;

using EFI_FONT_INFO_MASK = UINT32;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_FONT = 0x01;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_SIZE = 0x02;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_STYLE = 0x04;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_FORE_COLOR = 0x10;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_BACK_COLOR = 0x20;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_RESIZE = 0x1000;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_RESTYLE = 0x2000;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_ANY_FONT = 0x10000;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_ANY_SIZE = 0x20000;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_ANY_STYLE = 0x40000;

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  EFI_FONT_INFO_MASK FontInfoMask;
  EFI_FONT_INFO FontInfo;
};
static_assert(sizeof(EFI_FONT_DISPLAY_INFO) == 20);

struct EFI_HII_ROW_INFO {
  UINTN StartIndex;
  UINTN EndIndex;
  UINTN LineHeight;
  UINTN LineWidth;
  UINTN BaselineOffset;
};
static_assert(sizeof(EFI_HII_ROW_INFO) == 40);

// An image that the protocol allocates is two pool buffers, its header and its pixels; the caller frees both.
struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("E9CA4775-8657-47FC-97E7-7ED65A084324");
  using Self = EFI_HII_FONT_PROTOCOL;

  EFI_STATUS(EFIAPI* StringToImage)
  (const Self* self, EFI_HII_OUT_FLAGS flags, const CHAR16* text, const EFI_FONT_DISPLAY_INFO* look,
   EFI_IMAGE_OUTPUT** output, UINTN x, UINTN y, EFI_HII_ROW_INFO** rows, UINTN* row_count, UINTN* columns);
  EFI_STATUS(EFIAPI* StringIdToImage)
  (const Self* self, EFI_HII_OUT_FLAGS flags, EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8* language,
   const EFI_FONT_DISPLAY_INFO* look, EFI_IMAGE_OUTPUT** output, UINTN x, UINTN y, EFI_HII_ROW_INFO** rows,
   UINTN* row_count, UINTN* columns);
  EFI_STATUS(EFIAPI* GetGlyph)
  (const Self* self, CHAR16 character, const EFI_FONT_DISPLAY_INFO* look, EFI_IMAGE_OUTPUT** output, UINTN* baseline);
  EFI_STATUS(EFIAPI* GetFontInfo)
  (const Self* self, EFI_FONT_HANDLE* font, const EFI_FONT_DISPLAY_INFO* wanted, EFI_FONT_DISPLAY_INFO** found,
   const CHAR16* text);
};
static_assert(sizeof(EFI_HII_FONT_PROTOCOL) == 32);
