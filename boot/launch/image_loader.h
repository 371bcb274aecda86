// Loading the image that a boot option means, which its path may name only in part.
#pragma once

#include "platform/bytes.h"

// Expands a short form, has a failing device repaired, and at last tries the default loader of removable media.
EFI_STATUS LoadBootImage(Bytes path, EFI_HANDLE& image);
