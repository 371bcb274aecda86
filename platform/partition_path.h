// Paths that start at a partition, as those of operating systems do so that their disk may be plugged in anywhere.
#pragma once

#include "platform/device_path.h"

// The full path. Any other path stays as it is, and so does one whose partition no disk has.
DevicePath ExpandHardDriveShortForm(Bytes path);
