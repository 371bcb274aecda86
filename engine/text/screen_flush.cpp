// The half of screen.h that talks to the console.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/text/glyphs.h"
#include "engine/text/screen.h"
#include "platform/services.h"
#include "platform/uefi/hii.h"

namespace {

// Up to this many unchanged cells are written again, which costs less than moving the cursor past them.
constexpr size_t kCheapCells = 10;

struct RowRange {
  size_t first;
  size_t last;
};

std::optional<RowRange> gDirtyRows;

// What the console shows. A cell that is all zero is unknown, and so differs from whatever is drawn there.
SCREEN_BUFFER gFlushedScreen;

// The cells [start, end).
struct Run {
  size_t start;
  size_t end;
};

size_t NextGlyph(size_t cell) { return cell + (IsWideCharacter(gActiveScreen[cell].character) ? 2 : 1); }

bool ShowsWideGlyph(size_t cell) { return IsWideCharacter(gFlushedScreen[cell].character); }

// The glyphs from `start` on that have the same attribute.
Run RunAt(size_t start, size_t row_end) {
  size_t end = start;
  while (end < row_end && gActiveScreen[end].attribute == gActiveScreen[start].attribute) end = NextGlyph(end);
  return {start, std::min(end, row_end)};
}

bool KeptItsColors(Run run) {
  return std::equal(&gActiveScreen[run.start], &gActiveScreen[run.start] + (run.end - run.start),
                    &gFlushedScreen[run.start], [](ScreenCell a, ScreenCell b) { return a.attribute == b.attribute; });
}

// From the first to the last glyph of `run` that the console does not show; nothing when it shows them all.
std::optional<Run> ChangedGlyphs(Run run) {
  std::optional<Run> changed;
  for (size_t cell = run.start; cell < run.end; cell = NextGlyph(cell)) {
    if (gActiveScreen[cell] == gFlushedScreen[cell]) continue;
    size_t end = std::min(NextGlyph(cell), run.end);
    // Writing over the left half of a wide glyph leaves its right half on the screen.
    if (end < run.end && ShowsWideGlyph(end - 1)) end = std::min(NextGlyph(end), run.end);
    changed = Run{changed ? changed->start : cell, end};
  }
  return changed;
}

// Writes runs, and leaves out the calls that would set what is set already.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) : console_(console) {}

  void WriteRow(size_t row) {
    const size_t start = row * gScreenColumns;
    // The console would scroll after its very last cell.
    const size_t end = start + gScreenColumns - (row + 1 == gScreenRows ? 1 : 0);
    console_->EnableCursor(console_, false);
    MoveTo(start);
    for (size_t cell = start; cell < end;) cell = WriteChanges(RunAt(cell, end));
  }

 private:
  // Deals with the beginning of `run` at least, and returns the cell to go on at.
  size_t WriteChanges(Run run) {
    if (run.end - run.start > kCheapCells && KeptItsColors(run)) {
      const auto changed = ChangedGlyphs(run);
      if (!changed) return run.end;
      if (changed->start - run.start > kCheapCells) return changed->start;
      if (run.end - changed->end >= kCheapCells) run.end = changed->end;
    }
    Write(run);
    return run.end;
  }

  void Write(Run run) {
    std::u16string text;
    bool wide = false;
    for (size_t cell = run.start; cell < run.end; cell = NextGlyph(cell)) {
      const char16_t character = NextGlyph(cell) <= run.end ? gActiveScreen[cell].character : u' ';
      // The console moves on by two cells only for what is marked as wide.
      if (IsWideCharacter(character) != wide) {
        wide = !wide;
        text += wide ? WIDE_CHAR : NARROW_CHAR;
      }
      text += character;
    }
    if (wide) text += NARROW_CHAR;
    const UINT8 attribute = gActiveScreen[run.start].attribute;
    if (attribute_ != attribute) console_->SetAttribute(console_, attribute);
    attribute_ = attribute;
    if (cursor_ != run.start) MoveTo(run.start);
    console_->OutputString(console_, text.c_str());
    cursor_ = run.end;
  }

  void MoveTo(size_t cell) {
    console_->SetCursorPosition(console_, cell % gScreenColumns, cell / gScreenColumns);
    cursor_ = cell;
  }

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_;
  std::optional<UINT8> attribute_;
  size_t cursor_ = 0;
};

}  // namespace

void ClearConsole() {
  if (!gST->ConOut) return;
  gST->ConOut->EnableCursor(gST->ConOut, false);
  gST->ConOut->SetAttribute(gST->ConOut, kPlainAttribute);
  gST->ConOut->ClearScreen(gST->ConOut);
  gFlushedScreen.fill(kBlankCell);
}

void MarkRowsDirty(size_t first, size_t last) {
  if (first > last) std::swap(first, last);
  gDirtyRows = gDirtyRows ? RowRange{std::min(first, gDirtyRows->first), std::max(last, gDirtyRows->last)}
                          : RowRange{first, last};
}

void MarkScreenDirty() { MarkRowsDirty(0, gScreenRows - 1); }

void ForgetFlushedScreen() { gFlushedScreen.fill({}); }

void FlushScreenBuffer() {
  if (!gDirtyRows || !gST->ConOut) return;
  const RowRange dirty = *gDirtyRows;
  gDirtyRows.reset();

  ConsoleWriter writer(gST->ConOut);
  for (size_t row = dirty.first; row <= dirty.last && row < gScreenRows; ++row) {
    const auto live = std::span(gActiveScreen).subspan(row * gScreenColumns, gScreenColumns);
    const auto shown = gFlushedScreen.begin() + row * gScreenColumns;
    if (std::equal(live.begin(), live.end(), shown)) continue;
    writer.WriteRow(row);
    std::copy(live.begin(), live.end(), shown);
  }
}
