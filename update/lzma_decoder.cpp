#include "update/lzma_decoder.h"

#include <lzma.h>

namespace {

// Back references never reach before the first byte, so a dictionary that holds the whole output decodes any stream
// whose output fits; anything larger is wasted. This is the decoder's least.
constexpr uint32_t kSmallestDictionary = 4096;

// What the decoder needs beside its dictionary: its state and probability tables, some tens of KiB.
constexpr uint64_t kDecoderOverhead = 1u << 20;

}  // namespace

std::optional<LzmaAloneHeader> ReadLzmaAloneHeader(Bytes stream) {
  ByteReader in(stream);
  const LzmaAloneHeader header{.properties = in.U8(), .dictionary_size = in.U32(), .unpacked_size = in.U64()};
  if (!in.Ok()) return std::nullopt;
  return header;
}

bool DecodeLzmaAlone(Bytes stream, MutableBytes output) {
  const auto header = ReadLzmaAloneHeader(stream);
  if (!header || output.empty()) return false;

  // The decoder reads the header again, with the dictionary cut down to what this output can use.
  const uint32_t dictionary = static_cast<uint32_t>(
      std::max<uint64_t>(kSmallestDictionary, std::min<uint64_t>(header->dictionary_size, output.size())));
  const Buffer head = ByteWriter().U8(header->properties).U32(dictionary).U64(header->unpacked_size).Finish();

  lzma_stream coder = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&coder, dictionary + kDecoderOverhead) != LZMA_OK) return false;
  coder.next_out = output.data();
  coder.avail_out = output.size();
  lzma_ret result = LZMA_OK;
  for (const Bytes part : {Bytes(head), stream.subspan(LzmaAloneHeader::kSize)}) {
    coder.next_in = part.data();
    coder.avail_in = part.size();
    while (result == LZMA_OK && coder.avail_in != 0 && coder.avail_out != 0) result = lzma_code(&coder, LZMA_RUN);
  }
  // The stream may go on after the bytes that were asked for, with an end mark that this release of the decoder
  // takes for damage once the unpacked size is reached: all that counts is that the output was filled.
  const bool filled = coder.avail_out == 0;
  lzma_end(&coder);
  return filled;
}
