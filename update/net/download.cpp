#include "update/net/download.h"

#include <algorithm>
#include <cstring>

#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/owners.h"
#include "platform/uefi/file_system.h"
#include "update/net/http_client.h"

extern "C" {
#include "puff.h"
}

DOWNLOAD_PROTOCOL gDownloadProtocol = {
    .Instance = nullptr,
    .Download_File = Download_File,
    .GetDownloadProgress = GetDownloadProgress,
};

namespace {

constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCrcOffset = 14;
// One bit can stand for at most this many bytes of DEFLATE output, so no archive unpacks to more.
constexpr UINT64 kMostDeflateRatio = 1032;

// A USB drive's path begins at the PCI root bridge, then the USB controller, then the port.
constexpr UINT8 kAcpiType = 2;
constexpr UINT8 kAcpiSubtype = 1;
constexpr UINT8 kHardwareType = 1;
constexpr UINT8 kPciSubtype = 1;
constexpr UINT8 kMessagingType = 3;
constexpr UINT8 kUsbSubtype = 5;

bool IsUsbDrive(Bytes path) {
  const std::vector<PathNode> nodes = PathNodes(path);
  return nodes.size() >= 3 && nodes[0].Is(kAcpiType, kAcpiSubtype) && nodes[1].Is(kHardwareType, kPciSubtype) &&
         nodes[2].Is(kMessagingType, kUsbSubtype);
}

// Writes all of `data` at the start of the file and cuts off what a longer file held after it.
EFI_STATUS WriteWholeFile(EFI_FILE_PROTOCOL& file, Bytes data) {
  UINTN written = data.size();
  EFI_STATUS status = file.Write(&file, &written, data.data());
  Trace("QVR #4 FileHandleWrite Status = %r\n", status);
  if (EFI_ERROR(status)) return status;

  UINTN size = 0;
  status = file.GetInfo(&file, &EFI_FILE_INFO::kGuid, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL || size < sizeof(EFI_FILE_INFO))
    return EFI_ERROR(status) ? status : EFI_DEVICE_ERROR;
  const PoolPtr<EFI_FILE_INFO> info = AllocatePool<EFI_FILE_INFO>(size);
  if (!info) return EFI_OUT_OF_RESOURCES;
  status = file.GetInfo(&file, &EFI_FILE_INFO::kGuid, &size, info.get());
  if (EFI_ERROR(status) || info->FileSize <= written) return status;
  info->FileSize = written;
  return file.SetInfo(&file, &EFI_FILE_INFO::kGuid, size, info.get());
}

void ReplaceImage(HTTP_INSTANCE& instance, UINT8* image, UINT64 length) {
  if (instance.Image && instance.Image != image) gBS->FreePool(instance.Image);
  instance.Image = image;
  instance.ImageLength = length;
}

}  // namespace

std::optional<ZipEntry> ReadZipEntry(Bytes archive) {
  ByteReader in(archive);
  in.Skip(kCrcOffset);
  ZipEntry entry{};
  entry.crc32 = in.U32();
  const UINT32 compressed_size = in.U32();
  entry.uncompressed_size = in.U32();
  const UINT16 name_length = in.U16();
  const UINT16 extra_length = in.U16();
  entry.name = in.Take(name_length);
  in.Skip(extra_length);
  entry.data = in.Take(compressed_size);
  if (!in.Ok() || in.Position() < kLocalHeaderSize || name_length == 0) return std::nullopt;
  return entry;
}

std::optional<std::u16string> SavedNameOf(Bytes entry_name) {
  const std::string_view name(reinterpret_cast<const char*>(entry_name.data()), entry_name.size());
  const size_t folder_end = name.find_last_of("/\\");
  const std::string_view last = folder_end == std::string_view::npos ? name : name.substr(folder_end + 1);
  if (last.empty() || last == "." || last == ".." || last.size() >= kSavedFileNameLength) return std::nullopt;
  std::u16string saved;
  for (const char c : last) {
    const auto byte = static_cast<UINT8>(c);
    if (byte < 0x20 || byte == 0x7F) return std::nullopt;
    saved.push_back(byte);
  }
  return saved;
}

EFI_STATUS UnzipRom(HTTP_INSTANCE* instance) {
  Trace("Unzip ROM \n");
  if (!instance) return EFI_INVALID_PARAMETER;
  const auto entry = ReadZipEntry(BytesAt(instance->Archive, instance->Archive ? instance->ArchiveLength : 0));
  if (!entry) {
    Trace("The archive's first entry does not fit it\n");
    return EFI_CRC_ERROR;
  }
  const std::string_view name(reinterpret_cast<const char*>(entry->name.data()), entry->name.size());
  Trace(" read Zip File C8outFileName = %a\n", name);
  const auto saved_name = SavedNameOf(entry->name);
  if (!saved_name || entry->uncompressed_size > entry->data.size() * kMostDeflateRatio + kMostDeflateRatio) {
    Trace("The archive's first entry cannot be saved or unpacked\n");
    return EFI_CRC_ERROR;
  }

  UINT8* output = nullptr;
  if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, std::max<size_t>(entry->uncompressed_size, 1),
                                  reinterpret_cast<void**>(&output)))) {
    return EFI_OUT_OF_RESOURCES;
  }
  PoolPtr<UINT8> owned(output);
  unsigned long output_length = entry->uncompressed_size;
  unsigned long input_length = entry->data.size();
  Trace("puff \n");
  const int decoded = puff(output, &output_length, entry->data.data(), &input_length);
  Trace("puff2 \n");

  UINT32 crc = 0;
  gBS->CalculateCrc32(output, output_length, &crc);
  if (decoded != 0 || crc != entry->crc32) {
    Trace("Check CRC32 error: %x != %x\n", crc, entry->crc32);
    return EFI_CRC_ERROR;
  }
  Trace("Check CRC32 ok!!\n");
  Trace("Unzip ROM2 \n");
  ReplaceImage(*instance, owned.release(), output_length);
  for (CHAR16* name_field : {instance->SavedFileName, gSavedFileName}) {
    std::memset(name_field, 0, kSavedFileNameLength * sizeof(CHAR16));
    std::copy(saved_name->begin(), saved_name->end(), name_field);  // Shorter than the field: its terminator stays.
  }
  return EFI_SUCCESS;
}

EFI_STATUS CopyFileToUSB(HTTP_INSTANCE* instance, BOOLEAN unzipped) {
  Trace("CopyFileToUSB\n");
  if (!instance) return EFI_INVALID_PARAMETER;
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status =
      gBS->LocateHandleBuffer(ByProtocol, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, nullptr, &count, &handles);
  if (EFI_ERROR(status)) return status;
  const PoolPtr<EFI_HANDLE> owned(handles);
  const Bytes content = unzipped ? BytesAt(instance->Image, instance->Image ? instance->ImageLength : 0)
                                 : BytesAt(instance->Archive, instance->Archive ? instance->ArchiveLength : 0);
  CHAR16 name[kSavedFileNameLength] = {};
  const CHAR16* saved = gHttpClientProtocol.SavedFileName ? gHttpClientProtocol.SavedFileName : gSavedFileName;
  for (size_t i = 0; i + 1 < kSavedFileNameLength && saved[i] != 0; ++i) name[i] = saved[i];

  for (UINTN i = 0; i < count; ++i) {
    auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handles[i]);
    const Bytes path = PathOfHandle(handles[i]);
    if (!volume || path.empty() || !IsUsbDrive(path)) continue;
    Trace("QVR #1 found usb device\n");
    EFI_FILE_PROTOCOL* root = nullptr;
    status = volume->OpenVolume(volume, &root);
    if (EFI_ERROR(status)) continue;
    EFI_FILE_PROTOCOL* file = nullptr;
    status = root->Open(root, &file, name, EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0);
    Trace("QVR #3 READ file EFI_FILE_MODE_WRITE Status2 = %r\n", status);
    if (!EFI_ERROR(status)) {
      status = WriteWholeFile(*file, content);
      const EFI_STATUS closed = file->Close(file);
      Trace("QVR #5 FileHandleClose Status = %r\n", closed);
      if (!EFI_ERROR(status)) status = closed;
    }
    root->Close(root);
  }
  return status;
}

EFI_STATUS EFIAPI Download_File(DOWNLOAD_PROTOCOL* self, const CHAR8* host, const CHAR8* path, BOOLEAN unzip,
                                BOOLEAN save, UINT8** image, UINT64* length) {
  Trace("Download_File\n");
  if (!path || !self || !self->Instance) return EFI_INVALID_PARAMETER;
  HTTP_INSTANCE& instance = *self->Instance;
  if (EFI_ERROR(HTTP_GET(&instance, host, path))) {
    Trace("HTTP_GET File cmd Fail\n");
    return kHttpFailure;
  }
  if (instance.Archive) gBS->FreePool(instance.Archive);
  instance.Archive = nullptr;
  instance.ArchiveLength = 0;
  EFI_STATUS status = HTTP_RecieveFile(&instance, instance.Connection, &instance.Archive, &instance.ArchiveLength);
  if (EFI_ERROR(status)) {
    Trace("HTTP_RecieveFile Fail\n");
    return status;
  }
  Trace("HTTPptr->zipRomSize = %d\n", instance.ArchiveLength);
  if (unzip) {
    status = UnzipRom(&instance);
    if (EFI_ERROR(status)) {
      Trace("File Unzip fail, Status = %r\n", status);
      return status;
    }
    if (image) *image = instance.Image;
    if (length) *length = instance.ImageLength;
    Trace("*Rom = %x\n", reinterpret_cast<UINTN>(instance.Image));
    Trace("*RomSize = %d\n", instance.ImageLength);
  }
  if (save) CopyFileToUSB(&instance, unzip);
  return status;
}

EFI_STATUS EFIAPI GetDownloadProgress(DOWNLOAD_PROTOCOL*, UINT64* total, UINT64* received) {
  if (total) *total = gDownloadTotal;
  if (received) *received = gDownloadReceived;
  return EFI_SUCCESS;
}
