#include "update/image_search.h"

#include <functional>

#include "platform/owners.h"
#include "platform/services.h"
#include "platform/uefi/section_extraction.h"
#include "update/lzma_decoder.h"

namespace {

// Volumes are looked for at each 4 KiB step of the image, and right after each volume.
constexpr size_t kVolumeAlignment = 4096;
constexpr size_t kVolumeLengthOffset = 32;
constexpr uint32_t kVolumeSignature = 0x4856465F;  // "_FVH"
// The fixed header with one block-map entry and the entry that ends the map.
constexpr size_t kSmallestVolumeHeader = 72;
constexpr size_t kExtendedHeaderSizeOffset = 16;  // After the volume's name.
constexpr size_t kSmallestExtendedHeader = 20;

constexpr size_t kFileAlignment = 8;
constexpr size_t kFileHeaderSize = 24;
constexpr size_t kLargeFileHeaderSize = 32;
constexpr uint8_t kLargeFile = 0x01;
constexpr uint8_t kErasedState = 0xFF;  // Where a volume's files end.

constexpr size_t kSectionAlignment = 4;
constexpr size_t kSectionHeaderSize = 4;
constexpr size_t kLargeSectionHeaderSize = 8;
constexpr uint32_t kLargeSectionSize = 0xFFFFFF;  // The size is in the UINT32 after the small header.
constexpr uint8_t kEndOfStreamType = 0xFF;        // With the size above: a UINT32 of all ones ends a section stream.

constexpr uint8_t kNotCompressed = 0;
constexpr uint8_t kStandardCompression = 1;  // Anything else is LZMA.
// The LZMA header and at least one byte of the stream.
constexpr size_t kSmallestLzmaData = LzmaAloneHeader::kSize + 1;

// Volumes in files, packed streams in sections: the board's flash driver lies three deep (a volume in an LZMA section
// in a volume image file); this leaves room for a driver that packs its own sections.
constexpr size_t kDeepestNesting = 8;
// One unpacked section holds at most this. The board's LZMA section holds both of its volumes, the 12 MiB one of the
// drivers among them.
constexpr size_t kLargestUnpacked = 32u << 20;
// All that one search may unpack, output and scratch space together, so that its time and memory are bounded however
// the sections nest or repeat.
constexpr size_t kUnpackBudget = 64u << 20;
// An extraction protocol unpacks before its output's size is known, and may fail after unpacking much: the budget
// cannot bound its work, so the number of extractions that one search asks for is bounded instead. The board's image
// needs one.
constexpr size_t kMostExtractions = 16;

// Definition GUIDs whose extraction protocols unpack a section; no other GUID-defined section is opened.
constexpr EFI_GUID kExtractableSections[] = {kLzmaSectionGuid, kLzmaX86SectionGuid, kTianoSectionGuid,
                                             kBrotliSectionGuid, kCrc32SectionGuid};

constexpr size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

bool Within(Bytes part, Bytes whole) {
  return !part.empty() && part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

struct Volume {
  Bytes whole;
  size_t first_file;
};

// A volume that starts at the start of `at` and lies within it.
std::optional<Volume> ReadVolume(Bytes at) {
  ByteReader in(at);
  in.Skip(kVolumeLengthOffset);
  const uint64_t length = in.U64();
  const uint32_t signature = in.U32();
  in.Skip(sizeof(UINT32));  // attributes
  const uint16_t header_length = in.U16();
  in.Skip(sizeof(UINT16));  // checksum
  const uint16_t extended_header = in.U16();
  if (!in.Ok() || signature != kVolumeSignature) return std::nullopt;
  if (header_length < kSmallestVolumeHeader || length < header_length || length > at.size()) return std::nullopt;

  size_t first_file = header_length;
  if (extended_header != 0) {
    ByteReader extension(at.first(length));
    extension.Seek(extended_header + kExtendedHeaderSizeOffset);
    const uint32_t extension_size = extension.U32();
    if (!extension.Ok() || extended_header < header_length || extension_size < kSmallestExtendedHeader ||
        !Fits(extended_header, extension_size, length)) {
      return std::nullopt;
    }
    first_file = extended_header + extension_size;
  }
  return Volume{at.first(length), AlignUp(first_file, kFileAlignment)};
}

struct FileEntry {
  EFI_GUID name;
  EFI_FV_FILETYPE type;
  Bytes whole;
  size_t header_length;

  Bytes Sections() const { return whole.subspan(header_length); }
};

// The file at the start of `at`; nothing for erased space, or for a size that ends the walk.
std::optional<FileEntry> ReadFile(Bytes at) {
  ByteReader in(at);
  const EFI_GUID name = in.Guid();
  in.Skip(sizeof(UINT16));  // integrity check
  const uint8_t type = in.U8();
  const uint8_t attributes = in.U8();
  size_t size = in.U24();
  const uint8_t state = in.U8();
  size_t header_length = kFileHeaderSize;
  if (attributes & kLargeFile) {
    size = in.U32();
    header_length = kLargeFileHeaderSize;
  }
  if (!in.Ok() || state == kErasedState || size < header_length || size > at.size()) return std::nullopt;
  return FileEntry{name, type, at.first(size), header_length};
}

struct SectionEntry {
  EFI_SECTION_TYPE type;
  Bytes whole;
  size_t header_length;

  Bytes Data() const { return whole.subspan(header_length); }
};

// The section at the start of `at`; nothing at the end of the stream or for a size that ends it.
std::optional<SectionEntry> ReadSection(Bytes at) {
  ByteReader in(at);
  size_t size = in.U24();
  const uint8_t type = in.U8();
  size_t header_length = kSectionHeaderSize;
  if (size == kLargeSectionSize) {
    if (type == kEndOfStreamType) return std::nullopt;
    size = in.U32();
    header_length = kLargeSectionHeaderSize;
  }
  if (!in.Ok() || size < header_length || size > at.size()) return std::nullopt;
  return SectionEntry{type, at.first(size), header_length};
}

struct CompressionHeader {
  uint8_t type;
  Bytes data;
};

std::optional<CompressionHeader> ReadCompression(const SectionEntry& section) {
  ByteReader in(section.Data());
  in.Skip(sizeof(UINT32));  // the unpacked length, which the decoders say for themselves
  const uint8_t type = in.U8();
  const Bytes data = in.Rest();
  if (!in.Ok()) return std::nullopt;
  return CompressionHeader{type, data};
}

std::optional<EFI_GUID> ReadDefinitionGuid(const SectionEntry& section) { return ReadAt<EFI_GUID>(section.Data()); }

// Called for each section of the type sought, and for the file sought; success ends the search.
using SectionVisit = std::function<EFI_STATUS(const SectionEntry& section)>;
using FileVisit = std::function<EFI_STATUS(const FileEntry& file)>;

// One search, with its depth and what it may still unpack. Unpacked buffers that hold the result are kept until the
// system resets; the others are freed as soon as their search is over.
class Search {
 public:
  // Where the result lies, so that the buffer that holds it is kept.
  void Found(Bytes result) { found_ = result; }

  // Only the first file of that name is looked at: what `visit` answers for it ends the search.
  EFI_STATUS FindFile(Bytes image, const EFI_GUID& name, const FileVisit& visit) {
    EFI_STATUS result = EFI_NOT_FOUND;
    for (size_t position = 0; position < image.size();) {
      const auto volume = ReadVolume(image.subspan(position));
      if (!volume) {
        position += kVolumeAlignment;
        continue;
      }
      const EFI_STATUS status = FindFileInVolume(*volume, name, visit, result);
      if (!EFI_ERROR(status) || settled_) return status;
      position += volume->whole.size();
    }
    return result;
  }

  EFI_STATUS EachSection(Bytes stream, EFI_SECTION_TYPE type, const SectionVisit& visit) {
    for (size_t consumed = 0; consumed < stream.size();) {
      const auto section = ReadSection(stream.subspan(consumed));
      if (!section) break;
      EFI_STATUS status = EFI_NOT_FOUND;
      if (section->type == type) {
        status = visit(*section);
      } else if (section->type == EFI_SECTION_GUID_DEFINED) {
        // A section that could be opened is the whole answer; one that could not is passed over.
        if (auto extracted = Extract(*section)) {
          return SearchUnpacked(std::move(extracted->first), extracted->second, type, visit);
        }
      } else if (section->type == EFI_SECTION_COMPRESSION) {
        status = OpenCompressed(*section, type, visit);
      }
      if (!EFI_ERROR(status)) return status;
      if (settled_) return *settled_;
      consumed += AlignUp(section->whole.size(), kSectionAlignment);
    }
    return EFI_NOT_FOUND;
  }

  EFI_STATUS OpenCompressed(const SectionEntry& section, EFI_SECTION_TYPE type, const SectionVisit& visit) {
    auto* const decompress = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
    if (!decompress) return EFI_NOT_FOUND;
    const auto header = ReadCompression(section);
    if (!header) return EFI_NOT_FOUND;
    const Bytes data = header->data;

    if (header->type == kNotCompressed) return Nested([&] { return EachSection(data, type, visit); });

    if (header->type == kStandardCompression) {
      UINT32 size = 0;
      UINT32 scratch_size = 0;
      const auto source_size = static_cast<UINT32>(data.size());
      EFI_STATUS status = decompress->GetInfo(decompress, data.data(), source_size, &size, &scratch_size);
      if (EFI_ERROR(status)) return status;
      if (!Reserve(size) || (scratch_size != 0 && !Reserve(scratch_size))) return EFI_OUT_OF_RESOURCES;
      auto output = AllocatePool(size);
      const auto scratch = scratch_size != 0 ? AllocatePool(scratch_size) : nullptr;
      if (!output || (scratch_size != 0 && !scratch)) return EFI_OUT_OF_RESOURCES;
      status =
          decompress->Decompress(decompress, data.data(), source_size, output.get(), size, scratch.get(), scratch_size);
      if (EFI_ERROR(status)) return status;
      return SearchUnpacked(std::move(output), size, type, visit);
    }

    if (data.size() < kSmallestLzmaData) return EFI_INVALID_PARAMETER;
    // The unpacked size is a UINT64, of which the low half is taken.
    const auto size = static_cast<uint32_t>(ReadLzmaAloneHeader(data)->unpacked_size);
    if (!Reserve(size)) return EFI_OUT_OF_RESOURCES;
    auto output = AllocatePool(size);
    if (!output) return EFI_OUT_OF_RESOURCES;
    if (!DecodeLzmaAlone(data, {output.get(), size})) return EFI_VOLUME_CORRUPTED;
    return SearchUnpacked(std::move(output), size, type, visit);
  }

 private:
  EFI_STATUS FindFileInVolume(const Volume& volume, const EFI_GUID& name, const FileVisit& visit, EFI_STATUS& result) {
    for (size_t offset = volume.first_file; offset < volume.whole.size();) {
      const auto file = ReadFile(volume.whole.subspan(offset));
      if (!file) break;
      if (file->name == name) {
        const EFI_STATUS status = visit(*file);
        settled_ = status;
        return status;
      }
      if (file->type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE) {
        // Every volume in the file is searched: the board's packed file holds two, and the drivers are in the second.
        bool visited = false;
        const EFI_STATUS status =
            EachSection(file->Sections(), EFI_SECTION_FIRMWARE_VOLUME_IMAGE, [&](const SectionEntry& section) {
              visited = true;
              result = Nested([&] { return FindFile(section.Data(), name, visit); });
              return result;
            });
        if (!EFI_ERROR(status) || settled_) return status;
        if (!visited) result = status;
      }
      offset += AlignUp(file->whole.size(), kFileAlignment);
    }
    return EFI_NOT_FOUND;
  }

  // The output of an extraction protocol that may open the section; nothing when none may or none did.
  std::optional<std::pair<PoolPtr<uint8_t>, size_t>> Extract(const SectionEntry& section) {
    const auto definition = ReadDefinitionGuid(section);
    if (!definition || std::ranges::find(kExtractableSections, *definition) == std::end(kExtractableSections)) {
      return std::nullopt;
    }
    auto* const extraction = LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(*definition);
    if (!extraction || !extraction->ExtractSection || extractions_ == kMostExtractions) return std::nullopt;
    ++extractions_;
    void* output = nullptr;
    UINTN size = 0;
    UINT32 authentication = 0;
    // Only a successful extraction hands over its buffer.
    if (EFI_ERROR(extraction->ExtractSection(extraction, section.whole.data(), &output, &size, &authentication)) ||
        !output) {
      return std::nullopt;
    }
    PoolPtr<uint8_t> owned(static_cast<uint8_t*>(output));
    if (!Reserve(size)) return std::nullopt;
    return std::pair(std::move(owned), size);
  }

  EFI_STATUS SearchUnpacked(PoolPtr<uint8_t> buffer, size_t size, EFI_SECTION_TYPE type, const SectionVisit& visit) {
    const Bytes stream(buffer.get(), size);
    const EFI_STATUS status = Nested([&] { return EachSection(stream, type, visit); });
    if (!EFI_ERROR(status) && Within(found_, stream)) static_cast<void>(buffer.release());
    return status;
  }

  bool Reserve(size_t size) {
    if (size == 0 || size > kLargestUnpacked || size > budget_) return false;
    budget_ -= size;
    return true;
  }

  template <typename Step>
  EFI_STATUS Nested(const Step& step) {
    if (depth_ == kDeepestNesting) return EFI_NOT_FOUND;
    ++depth_;
    const EFI_STATUS status = step();
    --depth_;
    return status;
  }

  size_t depth_ = 0;
  size_t budget_ = kUnpackBudget;
  size_t extractions_ = 0;
  Bytes found_;
  std::optional<EFI_STATUS> settled_;  // What the file sought gave, once it was reached.
};

}  // namespace

EFI_STATUS FindFfsFileInImage(Bytes image, const EFI_GUID& name, Bytes* file) {
  Search search;
  return search.FindFile(image, name, [&](const FileEntry& found) {
    search.Found(found.whole);
    *file = found.whole;
    return EFI_SUCCESS;
  });
}

EFI_STATUS FindSectionInImage(Bytes buffer, const EFI_GUID* file, EFI_SECTION_TYPE type, Bytes* section) {
  Search search;
  const SectionVisit take = [&](const SectionEntry& found) {
    search.Found(found.whole);
    *section = found.whole;
    return EFI_SUCCESS;
  };
  if (!file) return search.EachSection(buffer, type, take);
  return search.FindFile(buffer, *file, [&](const FileEntry& found) {
    if (found.type == EFI_FV_FILETYPE_RAW || found.type == EFI_FV_FILETYPE_FFS_PAD) return EFI_NOT_FOUND;
    return search.EachSection(found.Sections(), type, take);
  });
}

EFI_STATUS ExtractCompressedSection(Bytes compressed, EFI_SECTION_TYPE type, Bytes* section) {
  const auto entry = ReadSection(compressed);
  if (!entry || entry->type != EFI_SECTION_COMPRESSION) return EFI_NOT_FOUND;
  Search search;
  return search.OpenCompressed(*entry, type, [&](const SectionEntry& found) {
    search.Found(found.whole);
    *section = found.whole;
    return EFI_SUCCESS;
  });
}

Bytes SectionData(Bytes section) {
  const auto entry = ReadSection(section);
  return entry ? entry->Data() : Bytes();
}
