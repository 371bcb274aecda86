// The machine's file systems as the setup names them to the user: "fs0:\", "fs1:\" and so on in the firmware's order,
// with their sizes and which of them are USB drives; and files opened by such a name followed by a path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/files/file_io.h"

struct DRIVE_LIST {
  size_t Count() const { return handles.size(); }
  size_t UsbCount() const { return usb_index.size(); }

  std::vector<EFI_HANDLE> handles;  // Of the Simple File System protocol.
  std::vector<bool> is_usb;
  std::vector<std::u16string> names;   // "fs0:\"
  std::vector<std::u16string> labels;  // "fs0:\ [512 MB]", or the bare name when the size cannot be read.
  // For each USB drive, in the same order: its index among all drives, its name and its label "fs0:\ [USB 7818 MB]",
  // which counts the USB drives alone.
  std::vector<size_t> usb_index;
  std::vector<std::u16string> usb_names;
  std::vector<std::u16string> usb_labels;
};

extern DRIVE_LIST gDriveList;

// Lists the file systems afresh. EFI_UNSUPPORTED when there are none.
EFI_STATUS BuildDriveList(DRIVE_LIST& list = gDriveList);
void FreeDriveList(DRIVE_LIST& list = gDriveList);

// Opens a path such as "fs1:\dir\a.cap" with the given mode; null when the drive or the file is not there. A file that
// is opened only for reading is read from its start.
FileHandle OpenDriveFile(const DRIVE_LIST& list, std::u16string_view path, UINT64 mode);

// The number written between "fs" and ":" at the start of a path; all ones when it does not fit 64 bits.
UINT64 ParseDriveNumber(std::u16string_view path);

// Removes the runs of `character` at both ends.
void TrimCharacter(std::u16string& text, char16_t character);
