// The text screen of POST and its popups.
//
// Text is drawn into a page in memory. Whoever draws marks the rows dirty and flushes, and the flush sends the console
// only what differs from what it shows already, because console output is slow.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/uefi/text_console.h"

inline constexpr size_t kMaxScreenColumns = 100;
inline constexpr size_t kMaxScreenRows = 31;

// The page size for a console that cannot tell or change its mode.
inline constexpr size_t kMinimalScreenColumns = 80;
inline constexpr size_t kMinimalScreenRows = 24;

inline constexpr UINT8 kPlainAttribute = TextAttribute(EFI_LIGHTGRAY, EFI_BLACK);

// Drawing with this leaves the cells in the colours that they have.
inline constexpr UINT8 kKeepAttribute = 0;

// A wide glyph covers the cell after its own, whose content is then not shown.
struct ScreenCell {
  char16_t character;
  UINT8 attribute;

  bool operator==(const ScreenCell&) const = default;
};

inline constexpr ScreenCell kBlankCell = {u' ', kPlainAttribute};

// Rows of gScreenColumns cells.
using SCREEN_BUFFER = std::array<ScreenCell, kMaxScreenColumns * kMaxScreenRows>;

inline size_t gScreenColumns = kMaxScreenColumns;
inline size_t gScreenRows = kMaxScreenRows;

// The page that all drawing goes to.
inline SCREEN_BUFFER gActiveScreen;

// Blanks the page.
void InitScreenBuffer();

// Blanks the console and hides its cursor, but leaves the page as it is.
void ClearConsole();

// Blanks both.
void ClearScreen();

using SavedScreen = std::unique_ptr<SCREEN_BUFFER>;
SavedScreen SaveScreen();

// Puts a saved page back, if there is one, and writes all of it to the console.
void RestoreScreen(SavedScreen saved);

void MarkRowsDirty(size_t first, size_t last);
void MarkScreenDirty();

// To be called when something else wrote to the console: the next flush writes every cell of the dirty rows.
void ForgetFlushedScreen();

void FlushScreenBuffer();

// Text that is too long for its row runs on into the next.
void DrawString(size_t column, size_t row, std::u16string_view text, UINT8 attribute);

void DrawMultiLineText(size_t column, size_t row, size_t width, size_t max_lines, std::u16string_view text,
                       UINT8 attribute);

enum class TextAlignment : UINT8 { Center, Left, Right };

// Within the columns [left, right). Only centred text is cut to fit.
void DrawAlignedString(size_t left, size_t right, size_t row, TextAlignment alignment, std::u16string_view text,
                       UINT8 attribute);

struct ScreenArea {
  size_t column;
  size_t row;
  size_t width;
  size_t height;
};

// Never reaches the last row or the last column.
void FillScreenArea(ScreenArea area, UINT8 attribute);

// A frame along the inside of `area`.
void DrawBox(ScreenArea area);

void DrawShadowedBox(ScreenArea area, UINT8 attribute, bool border, bool shadow);
