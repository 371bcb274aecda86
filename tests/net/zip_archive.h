// ZIP archives of one entry, as an update server holds them: the sizes and the CRC-32 in the local header, the data
// raw DEFLATE, and a central directory behind.
#pragma once

#include <zlib.h>

#include <cstdlib>
#include <string_view>

#include "platform/bytes.h"

struct ZipOptions {
  bool stored = false;  // The data as it is, with method 0.
  std::string_view extra;
};

inline Buffer RawDeflate(Bytes data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
  Buffer packed(deflateBound(&stream, data.size()));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

inline Buffer MakeZip(std::string_view name, Bytes content, const ZipOptions& options = {}) {
  const Buffer data = options.stored ? ToBuffer(content) : RawDeflate(content);
  const auto crc = static_cast<UINT32>(crc32(0, content.data(), static_cast<uInt>(content.size())));
  const UINT16 method = options.stored ? 0 : 8;
  ByteWriter zip;
  zip.U32(0x04034B50).U16(20).U16(0).U16(method).U16(0).U16(0x4CD5);
  zip.U32(crc).U32(static_cast<UINT32>(data.size())).U32(static_cast<UINT32>(content.size()));
  zip.U16(static_cast<UINT16>(name.size())).U16(static_cast<UINT16>(options.extra.size()));
  zip.Append(ElementBytes(name)).Append(ElementBytes(options.extra)).Append(data);
  const auto directory = static_cast<UINT32>(zip.Size());
  zip.U32(0x02014B50).U16(20).U16(20).U16(0).U16(method).U16(0).U16(0x4CD5);
  zip.U32(crc).U32(static_cast<UINT32>(data.size())).U32(static_cast<UINT32>(content.size()));
  zip.U16(static_cast<UINT16>(name.size())).U16(0).U16(0).U16(0).U16(0).U32(0).U32(0).Append(ElementBytes(name));
  const auto directory_size = static_cast<UINT32>(zip.Size() - directory);
  zip.U32(0x06054B50).U16(0).U16(0).U16(1).U16(1).U32(directory_size).U32(directory).U16(0);
  return zip.Finish();
}
