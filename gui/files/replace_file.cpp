#include "gui/files/replace_file.h"

#include "gui/files/directory.h"

namespace {

constexpr std::u16string_view kTemporaryExtension = u".$$$";
constexpr UINT64 kCreateMode = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE;
constexpr UINT64 kWriteMode = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;

std::u16string_view LeafName(std::u16string_view path) {
  const size_t separator = path.find_last_of(u'\\');
  return separator == path.npos ? path : path.substr(separator + 1);
}

// Delete closes the file too, whether or not it succeeds.
bool Delete(FileHandle file) {
  EFI_FILE_PROTOCOL* const released = file.release();
  return released->Delete(released) == EFI_SUCCESS;
}

bool WriteCompletely(EFI_FILE_PROTOCOL& file, Bytes content) {
  return WriteFileAt(file, content) == content.size() && !EFI_ERROR(file.Flush(&file));
}

// An older file of the name makes room; a directory of that name is not the user's to lose.
bool RemoveOlder(const DRIVE_LIST& list, std::u16string_view path) {
  FileHandle older = OpenDriveFile(list, path, kWriteMode);
  if (!older) return true;
  const auto entry = ParseFileInfo(ReadFileInfo(*older));
  if (!entry || entry->is_directory) return false;
  return Delete(std::move(older));
}

// Renames the file within its directory; its size and times stay as its information gives them.
bool Rename(EFI_FILE_PROTOCOL& file, std::u16string_view name) {
  const Buffer info = ReadFileInfo(file);
  if (info.empty()) return false;
  Buffer renamed = ByteWriter().Append(Bytes(info).first(offsetof(EFI_FILE_INFO, FileName))).Utf16z(name).Finish();
  const UINT64 record_size = renamed.size();
  CopyBytes(MutableBytes(renamed).subspan(offsetof(EFI_FILE_INFO, Size)), BytesOf(record_size));
  return !EFI_ERROR(file.SetInfo(&file, &EFI_FILE_INFO::kGuid, renamed.size(), renamed.data()));
}

}  // namespace

std::u16string TemporaryPathFor(std::u16string_view path) {
  const size_t leaf = path.size() - LeafName(path).size();
  const size_t dot = path.find_last_of(u'.');
  const size_t stem_end = dot == path.npos || dot < leaf ? path.size() : dot;
  return std::u16string(path.substr(0, stem_end)).append(kTemporaryExtension);
}

FileReplaceResult ReplaceDriveFile(const DRIVE_LIST& list, std::u16string_view path, Bytes content) {
  FileHandle file = OpenDriveFile(list, TemporaryPathFor(path), kCreateMode);
  if (!file) return FileReplaceResult::NotCreated;
  if (content.empty() || !WriteCompletely(*file, content) || !RemoveOlder(list, path)) {
    Delete(std::move(file));
    return FileReplaceResult::NotWritten;
  }
  // Should the rename fail after the older file went, the complete content stays under the temporary name.
  return Rename(*file, LeafName(path)) ? FileReplaceResult::Replaced : FileReplaceResult::NotWritten;
}
