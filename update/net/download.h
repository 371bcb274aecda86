// The download of an update image: its ZIP archive fetched over the HTTP connection, the first entry unpacked and
// checked against its CRC-32, and a copy saved on every USB drive.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "update/net/protocols.h"

// The first entry of a ZIP archive, as its local header at the start of the archive describes it.
struct ZipEntry {
  UINT32 crc32;
  UINT32 uncompressed_size;
  Bytes name;  // As stored, folders included.
  Bytes data;  // Raw DEFLATE.
};

// Nothing when a field of the header runs past the archive, or when the entry has no name.
std::optional<ZipEntry> ReadZipEntry(Bytes archive);

// The last component of an entry's name, which is what a copy is saved under; nothing when that is empty, "." or
// "..", holds a control character, or does not fit the saved-file name with its terminator.
std::optional<std::u16string> SavedNameOf(Bytes entry_name);

EFI_STATUS UnzipRom(HTTP_INSTANCE* instance);
EFI_STATUS CopyFileToUSB(HTTP_INSTANCE* instance, BOOLEAN unzipped);

EFI_STATUS EFIAPI Download_File(DOWNLOAD_PROTOCOL* self, const CHAR8* host, const CHAR8* path, BOOLEAN unzip,
                                BOOLEAN save, UINT8** image, UINT64* length);
EFI_STATUS EFIAPI GetDownloadProgress(DOWNLOAD_PROTOCOL* self, UINT64* total, UINT64* received);
