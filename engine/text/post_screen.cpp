#include "engine/text/post_screen.h"

#include <algorithm>
#include <span>

#include "engine/console.h"
#include "engine/graphics/boot_logo_table.h"
#include "engine/graphics/graphics_screen.h"
#include "engine/hooks.h"
#include "engine/host.h"
#include "engine/post_status.h"
#include "engine/text/screen.h"
#include "engine/text/text_layout.h"
#include "platform/firmware_file.h"

namespace {

constexpr EFI_GUID kSmallLogoFile = Guid("63819805-67BB-46EF-AA8D-1524A19A01E4");

// The message area: the columns before gMessageRight of the rows gMessageTop to gMessageBottom.
size_t gMessageTop = 0;
size_t gMessageRight = kMaxScreenColumns;
size_t gMessageBottom = kMaxScreenRows;

bool gTextPostScreenShown = false;

struct TextMode {
  UINTN columns = 0;
  UINTN rows = 0;

  bool operator==(const TextMode&) const = default;
  bool IsLargerThan(TextMode other) const { return columns > other.columns && rows > other.rows; }
};

constexpr TextMode kMinimalMode = {kMinimalScreenColumns, kMinimalScreenRows};

TextMode PageSize() { return {gScreenColumns, gScreenRows}; }

std::optional<TextMode> QueryTextMode(INT32 number) {
  TextMode mode;
  if (EFI_ERROR(gST->ConOut->QueryMode(gST->ConOut, number, &mode.columns, &mode.rows))) return std::nullopt;
  return mode;
}

std::span<ScreenCell> PageRow(size_t row) {
  return std::span(gActiveScreen).subspan(row * gScreenColumns, gScreenColumns);
}

// Lays the messages written so far out for a narrower page; each row keeps its beginning.
void RepackScreenColumns(size_t columns, size_t old_columns) {
  const size_t rows = std::min(gPostCursorRow + 1, gScreenRows);
  const auto page = gActiveScreen.begin();
  for (size_t row = 1; row < rows; ++row) std::copy_n(page + row * old_columns, columns, page + row * columns);
  std::fill(page + rows * columns, page + rows * old_columns, kBlankCell);
}

void ResizePage(TextMode size) {
  if (size.columns < gScreenColumns) RepackScreenColumns(size.columns, gScreenColumns);
  gScreenColumns = size.columns;
  gScreenRows = size.rows;
}

size_t MessageBottom() { return std::min(gMessageBottom, gScreenRows - 1); }
size_t MessageRight() { return std::min(gMessageRight, gScreenColumns); }

void ScrollMessageArea() {
  for (size_t row = gMessageTop; row < MessageBottom(); ++row) {
    std::copy_n(PageRow(row + 1).begin(), MessageRight(), PageRow(row).begin());
  }
  for (ScreenCell& cell : PageRow(MessageBottom()).first(MessageRight())) cell.character = u' ';
}

// Scrolls until the cursor is on a row that a line may take. The page's last row is none: it cannot be written whole.
void MakeRoomForLine() {
  gPostCursorRow = std::min(gPostCursorRow, MessageBottom() + 1);
  for (; gPostCursorRow > std::min(MessageBottom(), gScreenRows - 2); --gPostCursorRow) ScrollMessageArea();
}

void MoveToNextRow() {
  gPostCursorColumn = 0;
  ++gPostCursorRow;
}

// Writes a text without line ends, over as many rows as it needs, and leaves the cursor behind it.
void WriteAtCursor(std::u16string_view text, MessageMode mode) {
  const size_t right = mode == MessageMode::Line ? MessageRight() : gScreenColumns;
  while (true) {
    if (mode == MessageMode::Line) MakeRoomForLine();
    size_t fitting = CharsFittingWidth(text, right - std::min(gPostCursorColumn, right));
    if (fitting == 0 && gPostCursorColumn == 0) fitting = 1;
    const auto piece = text.substr(0, fitting);
    DrawString(gPostCursorColumn, gPostCursorRow, piece, gPostAttribute);
    gPostCursorColumn += TextCells(piece);
    text.remove_prefix(piece.size());
    if (text.empty()) return;
    MoveToNextRow();
  }
}

void FlushMessageRows() {
  MarkRowsDirty(gMessageTop, std::max(gPostCursorRow, MessageBottom()));
  FlushScreenBuffer();
}

// Moves the messages written so far below the logo. When they do not all fit there, the oldest are lost.
void MoveMessagesDown(size_t first_free_row) {
  const size_t end = std::clamp(gPostCursorRow, gMessageTop, gScreenRows);
  const size_t kept = std::min(end - gMessageTop, gScreenRows - first_free_row);
  const auto page = gActiveScreen.begin();
  const std::vector<ScreenCell> lines(page + (end - kept) * gScreenColumns, page + end * gScreenColumns);
  std::fill(page + gMessageTop * gScreenColumns, page + end * gScreenColumns, kBlankCell);
  std::copy(lines.begin(), lines.end(), page + first_free_row * gScreenColumns);

  gMessageTop = first_free_row;
  gPostCursorRow = first_free_row + kept;
  gMessageBottom = std::max(gMessageBottom, gPostCursorRow);
}

void ActivateTextPostScreen(size_t first_free_row) {
  // However tall the logo is, one row is left for messages.
  first_free_row = std::min(first_free_row, gScreenRows - 2);
  if (!gTextPostScreenShown && first_free_row != gMessageTop) MoveMessagesDown(first_free_row);
  gTextPostScreenShown = true;
  FlushMessageRows();
}

// The margin of something `inner` long that is centred on `outer`.
size_t Margin(size_t outer, size_t inner) { return outer > inner ? (outer - inner) / 2 : 0; }

// Draws into the top left corner of the page, and returns the number of rows covered.
size_t DrawSmallLogo() {
  if (!gGraphicsOutput) return 0;
  size_t height = 0;
  if (const auto logo = ReadFirmwareSection(kSmallLogoFile, EFI_SECTION_RAW)) {
    const auto& mode = *gGraphicsOutput->Mode->Info;
    height = DrawPostImageAt(*logo, Margin(mode.HorizontalResolution, gScreenColumns * EFI_GLYPH_WIDTH),
                             Margin(mode.VerticalResolution, gScreenRows * EFI_GLYPH_HEIGHT));
  }
  ClearBootLogoDisplayed();
  return (height + EFI_GLYPH_HEIGHT - 1) / EFI_GLYPH_HEIGHT;
}

}  // namespace

void ResetMessageArea() {
  gMessageTop = gPostCursorColumn = gPostCursorRow = 0;
  gMessageRight = kMinimalScreenColumns;
  gMessageBottom = kMinimalScreenRows;
  gTextPostScreenShown = false;
}

void WritePostMessage(std::u16string_view text, MessageMode mode) {
  if (mode == MessageMode::Line && gPostCursorRow > MessageBottom()) gPostCursorColumn = 0;
  const auto lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) MoveToNextRow();
    WriteAtCursor(lines[i], mode);
  }
  if (gTextPostScreenShown) FlushMessageRows();

  if (mode == MessageMode::Line) return MoveToNextRow();
  gPostCursorColumn %= gScreenColumns;
  if (gPostCursorRow > MessageBottom()) {
    ScrollMessageArea();
    gPostCursorRow = MessageBottom();
  }
}

void ShowTextPostScreen() {
  if (!gST->ConOut) return;
  if (gPostStatus <= PostStatus::InSetup) gPostStatus = PostStatus::TextScreen;
  if (gConsoleControl) gConsoleControl->SetMode(gConsoleControl, ConsoleScreenMode::Text);

  const auto mode = QueryTextMode(gST->ConOut->Mode->Mode);
  if (!mode) {
    ResizePage(kMinimalMode);
  } else if (mode->IsLargerThan(PageSize())) {
    SetConsoleModeForScreen();
  }
  ClearConsole();
  if (gPostStatus >= PostStatus::BootMenu) return ClearBootLogoDisplayed();

  ActivateTextPostScreen(DrawSmallLogo());
  ConsoleModeChangedHook();
}

void FitPageToConsole() {
  const auto mode = QueryTextMode(gST->ConOut->Mode->Mode);
  if (!mode) {
    ResizePage(kMinimalMode);
  } else if (mode->columns < gScreenColumns || mode->rows < gScreenRows) {
    ResizePage({std::min(mode->columns, gScreenColumns), std::min(mode->rows, gScreenRows)});
  } else if (mode->IsLargerThan(PageSize()) && !IsLogoShown()) {
    SetConsoleModeForScreen();
  }
}

EFI_STATUS SetConsoleModeForScreen() {
  auto* console = gST->ConOut;
  if (!console) return EFI_NOT_READY;
  console->Reset(console, false);

  INT32 number = 0;
  while (number < console->Mode->MaxMode && QueryTextMode(number) != PageSize()) ++number;
  if (number < console->Mode->MaxMode && !EFI_ERROR(console->SetMode(console, number))) return EFI_SUCCESS;
  ResizePage(kMinimalMode);
  return console->SetMode(console, 0);
}
