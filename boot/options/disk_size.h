// The size of a disk, as the names of boot options and legacy devices show it.
#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"

// " (123MB) " for a path that leads to a disk with a medium, or into one of its partitions.
std::optional<std::u16string> GetDevicePathSizeText(Bytes path);

// `name` ready for a size text to follow.
std::u16string WithoutTrailingBlanks(std::u16string name);
