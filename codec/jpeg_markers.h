// The tables and the frame of a baseline JPEG file: 8-bit Y, Cb and Cr in one Huffman-coded scan, 4:4:4 or 4:2:0.
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"

struct HuffmanCode {
  uint16_t length;
  uint16_t code;
  uint16_t symbol;

  bool operator==(const HuffmanCode&) const = default;
};

// Shortest codes first.
using HuffmanTable = std::vector<HuffmanCode>;

// Reads a table's 16 counts and its symbols. Spoils the reader when there are more than 256 of them.
HuffmanTable BuildHuffmanCodeTable(ByteReader& in);

struct JpegComponentTables {
  Bytes quantization;  // 64 factors in zig-zag order.
  HuffmanTable dc;
  HuffmanTable ac;
};

// Points into the file's bytes.
struct JpegFile {
  size_t width = 0;
  size_t height = 0;
  bool chroma_halved = false;  // 4:2:0.
  bool is_jfif = false;
  std::optional<uint16_t> restart_interval;
  JpegComponentTables luminance;
  JpegComponentTables chrominance;
  Bytes scan;  // From the first coded byte to the end of the file.
};

// Nothing for any other kind of JPEG file, and for a damaged one.
std::optional<JpegFile> ParseJpegMarkers(Bytes file);
