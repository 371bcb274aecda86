/*
 * Converts a string package between its block-encoded bytes and a vector in which index 0 holds id
 * 1. Parsing appends to the vector block by block, so a string's id follows from its position and
 * skipped ids need slots as well. Serializing writes only plain, skip and end blocks, whatever
 * kinds were read.
 */
#include "tests/sim/hii/string_package.h"

#include "tests/sim/hii/packages.h"

namespace sim {
namespace {

constexpr EFI_STRING_ID kLanguageNameId = 1;
constexpr size_t kMaxStrings = 0xFFFF;

// Returns whether more blocks follow.
bool ReadBlock(ByteReader& in, StringPackage& package) {
  auto& texts = package.texts;
  const auto block = in.Read<StringBlock>();
  if (block == StringBlock::Ucs2Font || block == StringBlock::Ucs2sFont) in.U8();
  switch (block) {
    case StringBlock::End: return false;
    case StringBlock::Ucs2:
    case StringBlock::Ucs2Font: texts.push_back(in.Utf16z()); break;
    case StringBlock::Ucs2s:
    case StringBlock::Ucs2sFont:
      for (size_t count = in.U16(); count > 0; --count) texts.push_back(in.Utf16z());
      break;
    case StringBlock::Duplicate: {
      // Only ids already read can be found; an unknown one still takes up a slot. The text is
      // copied before push_back can move the vector's elements.
      const std::u16string* original = package.Find(in.U16());
      texts.push_back(original ? std::optional(*original) : std::nullopt);
      break;
    }
    case StringBlock::Skip1: texts.resize(texts.size() + in.U8()); break;
    case StringBlock::Skip2: texts.resize(texts.size() + in.U16()); break;
    default: in.Fail();
  }
  if (texts.size() > kMaxStrings) in.Fail();
  return in.Ok();
}

}  // namespace

std::optional<StringPackage> StringPackage::Parse(Bytes package) {
  ByteReader in(package);
  const auto header = in.Read<EFI_HII_STRING_PACKAGE_HDR>();
  StringPackage parsed{in.Asciiz(), {}};
  in.Seek(header.StringInfoOffset);
  while (ReadBlock(in, parsed)) {
  }
  // The loop also stops on a failed read, so the reader's state tells a finished package from a
  // broken one.
  return in.Ok() ? std::optional(std::move(parsed)) : std::nullopt;
}

Buffer StringPackage::Serialize() const {
  const auto header_size = static_cast<UINT32>(sizeof(EFI_HII_STRING_PACKAGE_HDR) + languages.size() + 1);
  const EFI_HII_STRING_PACKAGE_HDR header{{}, header_size, header_size, {}, kLanguageNameId};
  ByteWriter out;
  // MakePackage puts the common header in front, so it is left out here.
  out.Append(BytesOf(header).subspan(sizeof(header.Header))).Asciiz(languages);
  for (auto text = texts.begin(); text != texts.end();) {
    const auto next = std::find_if(text, texts.end(), [](const auto& candidate) { return candidate.has_value(); });
    // A run of missing texts becomes one block: two gaps between ids 1 and 4 give Ucs2, Skip2 with
    // 2, Ucs2, End.
    if (next != text) out.Write(StringBlock::Skip2).U16(static_cast<UINT16>(next - text));
    text = next;
    if (text != texts.end()) out.Write(StringBlock::Ucs2).Utf16z(**text++);
  }
  return MakePackage(EFI_HII_PACKAGE_STRINGS, out.Write(StringBlock::End).Finish());
}

}  // namespace sim
