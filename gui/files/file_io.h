// Whole-file reads and writes on the files of the machine's file systems, for the screenshot, the settings profiles
// and the flash utility.
#pragma once

#include <memory>

#include "platform/bytes.h"
#include "platform/uefi/file_system.h"

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};

// An open file or directory, closed with its owner.
using FileHandle = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

// What EFI_FILE_INFO is first read into when the caller names no size.
inline constexpr size_t kFileInfoBufferSize = 288;

// The file from its start; empty when it cannot be read. `info_size` is the room first offered for the file's
// information, 0 for kFileInfoBufferSize; it is grown once to what the file system asks for.
Buffer ReadWholeFile(EFI_FILE_PROTOCOL& file, size_t info_size = 0);

// Makes `data` the whole content of the file: it is written from the start and the file ends after it. Returns the
// number of bytes written, 0 when nothing was written or the file could not be cut to that length.
size_t WriteFileAt(EFI_FILE_PROTOCOL& file, Bytes data);

// The file's information record; empty when it cannot be had.
Buffer ReadFileInfo(EFI_FILE_PROTOCOL& file, size_t first_size = kFileInfoBufferSize);
