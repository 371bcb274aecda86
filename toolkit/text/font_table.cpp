#include "toolkit/text/font_table.h"

#include <SkStream.h>

#include <vector>

#include "platform/firmware_file.h"
#include "resources/fonts.h"

namespace {

struct GUI_RESOURCE_ENTRY {
  EFI_GUID file;
  sk_sp<SkTypeface> typeface;
};

std::vector<GUI_RESOURCE_ENTRY> gGuiFontTable;
sk_sp<SkTypeface> gBuiltInTypeface;

sk_sp<SkTypeface> MakeTypeface(Bytes font, bool copy) {
  return sk_sp<SkTypeface>(SkTypeface::CreateFromStream(new SkMemoryStream(font.data(), font.size(), copy)));
}

}  // namespace

void LoadGuiFonts() {
  ReleaseGuiFonts();
  for (const EFI_GUID& file : kFontFileGuids) {
    const auto font = ReadFirmwareSection(file, EFI_SECTION_RAW);
    if (!font || font->empty()) continue;
    // The typeface owns its data, because paints and the glyph cache may keep it beyond the table.
    if (auto typeface = MakeTypeface(*font, /*copy=*/true)) gGuiFontTable.push_back({file, std::move(typeface)});
  }
}

void ReleaseGuiFonts() { gGuiFontTable.clear(); }

sk_sp<SkTypeface> ChooseTypeface(const std::optional<EFI_GUID>& font_id) {
  for (const auto& entry : gGuiFontTable) {
    if (entry.file == font_id) return entry.typeface;
  }
  if (!gGuiFontTable.empty()) return gGuiFontTable.front().typeface;
  if (!gBuiltInTypeface) gBuiltInTypeface = MakeTypeface(BuiltInFont(), /*copy=*/false);
  return gBuiltInTypeface;
}
