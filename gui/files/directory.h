// A directory of a drive, listed for the user to pick a file from: its subdirectories and the files whose names contain
// one of two patterns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/files/drives.h"

struct DIRECTORY_ENTRY {
  std::u16string name;
  bool is_directory = false;
  UINT64 size = 0;  // Of a file; 0 for a directory.
  EFI_TIME modified{};
};

struct DIRECTORY_LIST {
  std::vector<DIRECTORY_ENTRY> entries;  // In the order of the file system.
};

// The directory's entries without ".", keeping the parent. Patterns match case-sensitively, so callers pass both cases
// of an extension, such as ".CAP" and ".cap". Nothing when the directory cannot be opened.
std::optional<DIRECTORY_LIST> ReadDirectoryList(const DRIVE_LIST& list, std::u16string_view directory,
                                                std::u16string_view pattern, std::u16string_view other_pattern);

// The name of the entry that leads to the folder above.
inline constexpr std::u16string_view kParentFolderName = u"..";

// An entry as a line of the lists that the user picks files from: its time, then "<DIR>" or `shown_size`, then its
// name.
std::u16string DirectoryEntryLine(const DIRECTORY_ENTRY& entry, UINT64 shown_size);

// The folder above `path`, which keeps its final backslash; the drive's root stays where it is.
std::u16string ParentFolder(std::u16string_view path);

// One EFI_FILE_INFO record as a directory read returns it; nothing when it is malformed.
std::optional<DIRECTORY_ENTRY> ParseFileInfo(Bytes info);
