#include "gui/files/file_io.h"

#include "platform/services.h"

namespace {

// The length of the file that an information record describes.
std::optional<UINT64> FileSizeOf(Bytes info) { return ReadAt<UINT64>(info, offsetof(EFI_FILE_INFO, FileSize)); }

// Whether a buffer of `size` bytes can be had. The firmware's heap stops the machine when it runs out, so a file larger
// than the free memory must be refused before its buffer is made.
bool HasRoomFor(UINT64 size) {
  void* probe = nullptr;
  if (size > SIZE_MAX || EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &probe))) return false;
  gBS->FreePool(probe);
  return true;
}

}  // namespace

Buffer ReadFileInfo(EFI_FILE_PROTOCOL& file, size_t first_size) {
  Buffer info(first_size);
  UINTN size = info.size();
  EFI_STATUS status = file.GetInfo(&file, &EFI_FILE_INFO::kGuid, &size, info.data());
  if (status == EFI_BUFFER_TOO_SMALL) {
    info.resize(size);
    status = file.GetInfo(&file, &EFI_FILE_INFO::kGuid, &size, info.data());
  }
  if (EFI_ERROR(status) || size < offsetof(EFI_FILE_INFO, FileName)) return {};
  info.resize(std::min<size_t>(size, info.size()));
  return info;
}

Buffer ReadWholeFile(EFI_FILE_PROTOCOL& file, size_t info_size) {
  if (EFI_ERROR(file.SetPosition(&file, 0))) return {};
  const auto file_size = FileSizeOf(ReadFileInfo(file, info_size ? info_size : kFileInfoBufferSize));
  if (!file_size || *file_size == 0 || !HasRoomFor(*file_size)) return {};
  Buffer content(*file_size);
  UINTN read = content.size();
  if (EFI_ERROR(file.Read(&file, &read, content.data()))) return {};
  content.resize(std::min<size_t>(read, content.size()));
  return content;
}

size_t WriteFileAt(EFI_FILE_PROTOCOL& file, Bytes data) {
  if (!data.data() || data.empty() || EFI_ERROR(file.SetPosition(&file, 0))) return 0;
  UINTN written = data.size();
  if (EFI_ERROR(file.Write(&file, &written, data.data())) || written == 0) return 0;

  // A file that was longer would keep its old tail behind the new content.
  Buffer info = ReadFileInfo(file);
  const auto file_size = FileSizeOf(info);
  if (!file_size) return 0;
  if (*file_size > written) {
    const UINT64 cut = written;
    CopyBytes(MutableBytes(info).subspan(offsetof(EFI_FILE_INFO, FileSize)), BytesOf(cut));
    if (EFI_ERROR(file.SetInfo(&file, &EFI_FILE_INFO::kGuid, info.size(), info.data()))) return 0;
  }
  return written;
}
