// What the flash utility does with an update file before it is written: find and start the flash driver that it
// carries, have a flash driver check it, and find one that the earlier boot phase left as a capsule.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/protocols/flash.h"

// A download is refused when no flash driver of the running firmware can check it first.
enum class ImageOrigin { File, Capsule, Download };

// The firmware image of an update file: what follows its FLASH_CAPSULE_HEADER, when it has one that counts.
Bytes FirmwareImageOf(Bytes file);

// Finds the flash driver in the file; has the flash driver that is installed now check the whole file; then starts
// the file's driver in its place. EFI_SECURITY_VIOLATION: the installed driver refused the file (for a download: or
// there was none). Any other error: the file carries no flash driver, or it did not load or start; the driver
// installed before is then still installed.
EFI_STATUS LoadFlashDriverFromImage(Bytes file, ImageOrigin origin);

// `status` when `protocol` accepts the whole file, EFI_UNSUPPORTED when it refuses it or when the file is shorter than
// its capsule header says.
EFI_STATUS CheckFlashImage(Bytes file, EFI_STATUS status, FLASH_PROTOCOL& protocol);

// The first capsule in the hand-off blocks that holds an update file, cut to the length that its header gives.
std::optional<Bytes> FindFlashCapsule();

// The update file in the bytes of one capsule: after the capsule's own header when it starts with `capsule_guid`, cut
// to the length that its FLASH_CAPSULE_HEADER gives; nothing when it is shorter than that.
std::optional<Bytes> UpdateFileInCapsule(Bytes capsule, const EFI_GUID& capsule_guid);
