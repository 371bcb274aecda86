#include "codec/jpeg_markers.h"

namespace {

enum Marker : uint8_t {
  kBaselineFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kFirstRestart = 0xD0,
  kStartOfImage = 0xD8,
  kStartOfScan = 0xDA,
  kQuantizationTables = 0xDB,
  kRestartInterval = 0xDD,
  kJfifHeader = 0xE0,
  kMarkerPrefix = 0xFF,
};

constexpr size_t kComponents = 3;
constexpr size_t kQuantizationTableCount = 2;
constexpr size_t kHuffmanTableCount = 4;
constexpr size_t kLongestCode = 16;
constexpr size_t kMostSymbols = 256;
constexpr uint8_t kAcTableClass = 0x10;

struct Segments {
  Bytes frame;
  std::vector<Bytes> quantization;
  std::vector<Bytes> huffman;
};

bool WalkSegments(Bytes bytes, Segments& segments, JpegFile& file) {
  ByteReader in(bytes);
  if (in.U8() != kMarkerPrefix || in.U8() != kStartOfImage) return false;
  while (in.U8() == kMarkerPrefix) {
    const uint8_t marker = in.U8();
    if (marker == kStartOfImage) continue;
    const Bytes body = in.Take(in.BigU16() - sizeof(uint16_t));
    if (!in.Ok()) return false;
    switch (marker) {
      case kBaselineFrame: segments.frame = body; break;
      case kHuffmanTables: segments.huffman.push_back(body); break;
      case kQuantizationTables: segments.quantization.push_back(body); break;
      case kRestartInterval: file.restart_interval = ByteReader(body).BigU16(); break;
      case kJfifHeader: file.is_jfif |= ByteReader(body).Asciiz() == "JFIF"; break;
      case kStartOfScan: file.scan = in.Rest(); return ByteReader(body).U8() == kComponents;
      default: {
        const bool is_restart = marker >= kFirstRestart && marker < kStartOfImage;
        const bool is_remark = marker > kJfifHeader && marker < kMarkerPrefix;
        if (!is_restart && !is_remark) return false;
      }
    }
  }
  return false;
}

bool ReadFrame(Bytes frame, JpegFile& file) {
  constexpr uint8_t kFullSampling = 0x11, kDoubleSampling = 0x22;
  ByteReader in(frame);
  const uint8_t precision = in.U8();
  file.height = in.BigU16();
  file.width = in.BigU16();
  if (precision != 8 || in.U8() != kComponents) return false;
  uint8_t sampling[kComponents];
  for (uint8_t& factors : sampling) {
    in.Skip(1);  // The component's id.
    factors = in.U8();
    in.Skip(1);  // Its quantization table.
  }
  file.chroma_halved = sampling[0] == kDoubleSampling;
  return in.Ok() && (file.chroma_halved || sampling[0] == kFullSampling) && sampling[1] == kFullSampling &&
         sampling[2] == kFullSampling;
}

// The `count` tables of a kind are all in one segment, or each in its own.
template <typename ReadTable>
bool ReadTables(const std::vector<Bytes>& segments, size_t count, ReadTable read_table) {
  if (segments.size() != 1 && segments.size() != count) return false;
  return std::ranges::all_of(segments, [&](Bytes segment) {
    ByteReader in(segment);
    for (size_t i = 0; i < count / segments.size(); ++i) read_table(in);
    return in.Ok();
  });
}

bool LoadJpegTables(const Segments& segments, JpegFile& file) {
  const auto component = [&](ByteReader& in, uint8_t id) -> JpegComponentTables& {
    if (id > 1) in.Fail();
    return id == 0 ? file.luminance : file.chrominance;
  };
  const auto read_quantization = [&](ByteReader& in) {
    JpegComponentTables& tables = component(in, in.U8());
    tables.quantization = in.Take(64);
  };
  const auto read_huffman = [&](ByteReader& in) {
    const uint8_t class_and_id = in.U8();
    JpegComponentTables& tables = component(in, class_and_id & ~kAcTableClass);
    (class_and_id & kAcTableClass ? tables.ac : tables.dc) = BuildHuffmanCodeTable(in);
  };
  const auto complete = [](const JpegComponentTables& tables) {
    return !tables.quantization.empty() && !tables.dc.empty() && !tables.ac.empty();
  };
  return ReadTables(segments.quantization, kQuantizationTableCount, read_quantization) &&
         ReadTables(segments.huffman, kHuffmanTableCount, read_huffman) && complete(file.luminance) &&
         complete(file.chrominance);
}

}  // namespace

HuffmanTable BuildHuffmanCodeTable(ByteReader& in) {
  HuffmanTable table;
  uint16_t length = 0;
  uint16_t code = 0;
  for (const uint8_t count : in.Take(kLongestCode)) {
    ++length;
    for (const uint8_t symbol : in.Take(count)) table.push_back({length, code++, symbol});
    code = static_cast<uint16_t>(code * 2);
  }
  if (table.size() > kMostSymbols) in.Fail();
  return table;
}

std::optional<JpegFile> ParseJpegMarkers(Bytes bytes) {
  Segments segments;
  JpegFile file;
  if (!WalkSegments(bytes, segments, file) || !ReadFrame(segments.frame, file) || !LoadJpegTables(segments, file)) {
    return std::nullopt;
  }
  return file;
}
