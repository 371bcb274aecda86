// The size of a disk, as the names of boot options and legacy devices show it.
#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"

// " (123MB) " for a path that leads to a disk with a medium, or into one of its partitions.
std::optional<std::u16string> GetDevicePathSizeText(Bytes path);

// `name` ready for a size text to follow.
std::u16string WithoutTrailingBlanks(std::u16string name);

// The nearest handle above `handle`, on its path, that has `protocol`.
EFI_HANDLE HandleAbove(EFI_HANDLE handle, const EFI_GUID& protocol);

// Null unless `partition` is one, on a disk that can be found.
EFI_HANDLE GetParentDiskHandle(EFI_HANDLE partition);
