// Unpacks LZMA data in the "alone" layout: a properties byte, the UINT32 dictionary size and the UINT64 unpacked size,
// then the coded stream. This is how the board's firmware volumes and the sections of update images are packed.
#pragma once

#include <optional>

#include "platform/bytes.h"

struct LzmaAloneHeader {
  static constexpr size_t kSize = 13;

  uint8_t properties;
  uint32_t dictionary_size;
  uint64_t unpacked_size;
};

std::optional<LzmaAloneHeader> ReadLzmaAloneHeader(Bytes stream);

// Fills all of `output` from `stream`, which must unpack to at least that many bytes. Whatever follows them (an end
// mark, padding) is not looked at. The decoder's own memory is bounded by the size of `output`, not by the dictionary
// size that the stream asks for.
bool DecodeLzmaAlone(Bytes stream, MutableBytes output);
