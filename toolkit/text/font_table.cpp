#include "toolkit/text/font_table.h"

#include <SkStream.h>

#include <utility>
#include <vector>

#include "platform/firmware_file.h"
#include "resources/fonts.h"

namespace {

// A file is read and made a typeface the first time a text asks for it, or for a font that falls back to it.
struct GUI_RESOURCE_ENTRY {
  EFI_GUID file;
  sk_sp<SkTypeface> typeface;
  bool tried = false;
};

std::vector<GUI_RESOURCE_ENTRY> gGuiFontTable;
sk_sp<SkTypeface> gBuiltInTypeface;

sk_sp<SkTypeface> MakeTypeface(Bytes font, bool copy) {
  // Skia takes the stream over and deletes it; the analyzer cannot see that from here.
  // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
  return sk_sp<SkTypeface>(SkTypeface::CreateFromStream(new SkMemoryStream(font.data(), font.size(), copy)));
  // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
}

// Null when the file is missing or is no font.
const sk_sp<SkTypeface>& Load(GUI_RESOURCE_ENTRY& entry) {
  if (!std::exchange(entry.tried, true)) {
    const auto font = ReadFirmwareSection(entry.file, EFI_SECTION_RAW);
    // The typeface owns its data, because paints and the glyph cache may keep it beyond the table.
    if (font && !font->empty()) entry.typeface = MakeTypeface(*font, /*copy=*/true);
  }
  return entry.typeface;
}

}  // namespace

void LoadGuiFonts() {
  ReleaseGuiFonts();
  for (const EFI_GUID& file : kFontFileGuids) gGuiFontTable.push_back({file, nullptr});
}

void ReleaseGuiFonts() { gGuiFontTable.clear(); }

sk_sp<SkTypeface> ChooseTypeface(const std::optional<EFI_GUID>& font_id) {
  for (auto& entry : gGuiFontTable) {
    if (entry.file == font_id && Load(entry)) return entry.typeface;
  }
  for (auto& entry : gGuiFontTable) {
    if (Load(entry)) return entry.typeface;
  }
  if (!gBuiltInTypeface) gBuiltInTypeface = MakeTypeface(BuiltInFont(), /*copy=*/false);
  return gBuiltInTypeface;
}
