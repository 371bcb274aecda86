// A directory of a drive, listed for the user to pick a file from: its subdirectories and the files whose names contain
// one of two patterns.
#pragma once

#include <optional>
#include <string>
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

// One EFI_FILE_INFO record as a directory read returns it; nothing when it is malformed.
std::optional<DIRECTORY_ENTRY> ParseFileInfo(Bytes info);
