#include "tests/support/update_images.h"

#include <fstream>
#include <iterator>

#include "platform/owners.h"
#include "platform/protocols/flash.h"
#include "platform/services.h"
#include "platform/uefi/section_extraction.h"
#include "update/lzma_decoder.h"

namespace {

constexpr uint32_t kLargeSize = 0xFFFFFF;
constexpr uint32_t kVolumeSignature = 0x4856465F;  // "_FVH"
constexpr uint8_t kValidFileState = 0xF8;
constexpr uint8_t kLargeFileAttribute = 0x01;
constexpr uint16_t kProcessingRequired = 0x01;
constexpr size_t kGuidDefinedHeader = 4 + sizeof(EFI_GUID) + 2 * sizeof(UINT16);

void PadTo(ByteWriter& out, size_t alignment, uint8_t fill = 0) {
  while (out.Size() % alignment != 0) out.U8(fill);
}

OpenerCalls gCalls;

EFI_STATUS EFIAPI GetInfo(EFI_DECOMPRESS_PROTOCOL*, const void* source, UINT32 source_size, UINT32* size,
                          UINT32* scratch) {
  ByteReader in(BytesAt(source, source_size));
  *size = in.U32();
  *scratch = in.U32();
  return in.Ok() ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS EFIAPI Decompress(EFI_DECOMPRESS_PROTOCOL*, const void* source, UINT32 source_size, void* destination,
                             UINT32 destination_size, void*, UINT32) {
  ++gCalls.decompressions;
  ByteReader in(BytesAt(source, source_size));
  in.Skip(2 * sizeof(UINT32));
  const Bytes data = in.Rest();
  if (data.size() != destination_size) return EFI_VOLUME_CORRUPTED;
  CopyBytes({static_cast<uint8_t*>(destination), destination_size}, data);
  return EFI_SUCCESS;
}

EFI_DECOMPRESS_PROTOCOL gDecompress{GetInfo, Decompress};

EFI_STATUS EFIAPI ExtractLzma(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* input, void** output, UINTN* size,
                              UINT32* authentication) {
  ++gCalls.extractions;
  const Bytes section = SectionAt(input);
  const size_t header = (section[0] & section[1] & section[2]) == 0xFF ? 8 : 4;
  ByteReader in(section);
  in.Seek(header + sizeof(EFI_GUID));
  const uint16_t data_offset = in.U16();
  in.Seek(data_offset);
  const Bytes data = in.Rest();
  const auto lzma = ReadLzmaAloneHeader(data);
  if (!in.Ok() || !lzma || lzma->unpacked_size == 0 || lzma->unpacked_size > (64u << 20)) return EFI_VOLUME_CORRUPTED;
  auto unpacked = AllocatePool(lzma->unpacked_size);
  if (!unpacked) return EFI_OUT_OF_RESOURCES;
  if (!DecodeLzmaAlone(data, {unpacked.get(), lzma->unpacked_size})) return EFI_VOLUME_CORRUPTED;
  *size = lzma->unpacked_size;
  *authentication = 0;
  *output = unpacked.release();
  return EFI_SUCCESS;
}

EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL gLzmaExtraction{ExtractLzma};

}  // namespace

Buffer MakeSection(EFI_SECTION_TYPE type, Bytes data, HeaderForm form) {
  ByteWriter out;
  if (form == HeaderForm::Large) {
    out.U32(kLargeSize | uint32_t{type} << 24).U32(static_cast<uint32_t>(8 + data.size()));
  } else {
    out.U32(static_cast<uint32_t>(4 + data.size()) | uint32_t{type} << 24);
  }
  return out.Append(data).Finish();
}

Buffer JoinSections(const std::vector<Buffer>& sections) {
  ByteWriter out;
  for (const Buffer& section : sections) {
    PadTo(out, 4);
    out.Append(section);
  }
  return out.Finish();
}

Buffer MakeCompressionSection(uint8_t compression_type, Bytes data, uint32_t unpacked_length) {
  return MakeSection(EFI_SECTION_COMPRESSION,
                     ByteWriter().U32(unpacked_length).U8(compression_type).Append(data).Finish());
}

Buffer MakeGuidDefinedSection(const EFI_GUID& definition, Bytes data) {
  return MakeSection(
      EFI_SECTION_GUID_DEFINED,
      ByteWriter().Write(definition).U16(kGuidDefinedHeader).U16(kProcessingRequired).Append(data).Finish());
}

Buffer StandInCompressed(Bytes data, uint32_t scratch_size) {
  return ByteWriter().U32(static_cast<uint32_t>(data.size())).U32(scratch_size).Append(data).Finish();
}

Buffer MakeFile(const EFI_GUID& name, const std::vector<Buffer>& sections, EFI_FV_FILETYPE type, HeaderForm form) {
  const Buffer body = JoinSections(sections);
  ByteWriter out;
  out.Write(name).U16(0).U8(type);
  if (form == HeaderForm::Large) {
    out.U8(kLargeFileAttribute).U16(0).U8(0).U8(kValidFileState).U32(static_cast<uint32_t>(32 + body.size())).U32(0);
  } else {
    const uint32_t size = static_cast<uint32_t>(24 + body.size());
    out.U8(0).U16(size & 0xFFFF).U8(size >> 16).U8(kValidFileState);
  }
  return out.Append(body).Finish();
}

Buffer MakeVolume(const std::vector<Buffer>& files, const VolumeLayout& layout) {
  ByteWriter content;
  const size_t first_file =
      layout.extended_header_size == 0 ? layout.header_length : layout.header_length + layout.extended_header_size;
  for (const Buffer& file : files) {
    while ((first_file + content.Size()) % 8 != 0) content.U8(0xFF);
    content.Append(file);
  }
  while ((first_file + content.Size()) % 8 != 0) content.U8(0xFF);
  content.Append(Buffer(layout.erased_tail, 0xFF));
  const Buffer body = content.Finish();

  ByteWriter out;
  out.Append(Buffer(16, 0)).Write(Guid("8C8CE578-8A3D-4F1C-9935-896185C32DD3"));
  out.U64(first_file + body.size()).U32(kVolumeSignature).U32(0).U16(layout.header_length).U16(0);
  out.U16(layout.extended_header_size == 0 ? 0 : layout.header_length).U8(0).U8(2);
  // The block map: one run of blocks, then the end.
  out.U32(1).U32(static_cast<uint32_t>(first_file + body.size())).U64(0);
  while (out.Size() < layout.header_length) out.U64(0);
  if (layout.extended_header_size != 0) {
    out.Write(Guid("11111111-2222-3333-4444-555555555555")).U32(layout.extended_header_size);
    while (out.Size() < first_file) out.U8(0);
  }
  return out.Append(body).Finish();
}

Buffer MakeUpdateFile(Bytes image) {
  constexpr uint16_t kImageOffset = 32;
  ByteWriter out;
  out.Write(FLASH_CAPSULE_HEADER{.guid = FLASH_CAPSULE_HEADER::kGuid,
                                 .unread = {},
                                 .file_length = static_cast<UINT32>(kImageOffset + image.size()),
                                 .image_offset = kImageOffset});
  PadTo(out, kImageOffset);
  return out.Append(image).Finish();
}

Buffer LzmaFixture() {
  std::ifstream file(BUILD_DIR "/generated/update_lzma_fixture.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Bytes SectionAt(const void* section) {
  const auto* bytes = static_cast<const uint8_t*>(section);
  const uint32_t size = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
  if (size != kLargeSize) return {bytes, size};
  uint32_t large = 0;
  std::memcpy(&large, bytes + 4, sizeof(large));
  return {bytes, large};
}

void InstallDecompress() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &gDecompress);
}

void InstallLzmaExtraction() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &gLzmaExtraction, kLzmaSectionGuid);
}

const OpenerCalls& OpenerCallCounts() { return gCalls; }
