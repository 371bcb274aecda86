#include "gui/files/directory.h"

#include "platform/print.h"
#include "platform/text.h"

namespace {

constexpr std::u16string_view kThisDirectory = u".";
constexpr char16_t kSeparator = u'\\';

std::u16string TimeText(const EFI_TIME& time) {
  return Format(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year, time.Hour, time.Minute);
}

// Fills `buffer` with the next entry, growing it when the entry is longer. Empty at the end or on failure.
Bytes ReadEntry(EFI_FILE_PROTOCOL& directory, Buffer& buffer) {
  UINTN size = buffer.size();
  EFI_STATUS status = directory.Read(&directory, &size, buffer.data());
  if (status == EFI_BUFFER_TOO_SMALL) {
    buffer.resize(size);
    status = directory.Read(&directory, &size, buffer.data());
  }
  if (EFI_ERROR(status)) return {};
  return Bytes(buffer).first(std::min<size_t>(size, buffer.size()));
}

bool IsListed(const DIRECTORY_ENTRY& entry, std::u16string_view pattern, std::u16string_view other_pattern) {
  if (entry.name == kThisDirectory) return false;
  return entry.is_directory || entry.name.find(pattern) != entry.name.npos ||
         entry.name.find(other_pattern) != entry.name.npos;
}

}  // namespace

std::optional<DIRECTORY_ENTRY> ParseFileInfo(Bytes info) {
  ByteReader in(info);
  const auto record_size = in.U64();
  const auto file_size = in.U64();
  in.Skip(sizeof(UINT64) + 2 * sizeof(EFI_TIME));  // The physical size, the creation and the last access.
  const auto modified = in.Read<EFI_TIME>();
  const auto attributes = in.U64();
  const std::u16string name = in.Utf16z();
  if (!in.Ok() || record_size < offsetof(EFI_FILE_INFO, FileName)) return std::nullopt;
  const bool is_directory = attributes & EFI_FILE_DIRECTORY;
  return DIRECTORY_ENTRY{name, is_directory, is_directory ? 0 : file_size, modified};
}

std::optional<DIRECTORY_LIST> ReadDirectoryList(const DRIVE_LIST& list, std::u16string_view directory,
                                                std::u16string_view pattern, std::u16string_view other_pattern) {
  const FileHandle opened = OpenDriveFile(list, directory, EFI_FILE_MODE_READ);
  if (!opened) return std::nullopt;
  DIRECTORY_LIST listed;
  Buffer buffer(kFileInfoBufferSize);
  for (Bytes info = ReadEntry(*opened, buffer); !info.empty(); info = ReadEntry(*opened, buffer)) {
    const auto entry = ParseFileInfo(info);
    if (entry && IsListed(*entry, pattern, other_pattern)) listed.entries.push_back(*entry);
  }
  return listed;
}

std::u16string DirectoryEntryLine(const DIRECTORY_ENTRY& entry, UINT64 shown_size) {
  if (entry.is_directory) return Format(u"%s          %s        %s", TimeText(entry.modified), u"<DIR>", entry.name);
  return Format(u"%s     %10d        %s", TimeText(entry.modified), shown_size, entry.name);
}

std::u16string ParentFolder(std::u16string_view path) {
  std::u16string_view inside = path;
  if (!inside.empty() && inside.back() == kSeparator) inside.remove_suffix(1);
  const size_t separator = inside.find_last_of(kSeparator);
  if (separator == inside.npos) return std::u16string(path);
  return std::u16string(inside.substr(0, separator + 1));
}
