// The drives on the board's SATA ports and its M.2 connector, as the easy page lists them:
// "SATA6G_1: " then "MODEL (500.1GB)", or N/A. Ports are found by the processor's wiring of its controllers.
#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

inline constexpr UINT32 kSataPortCount = 5;     // The last is the M.2 connector.
inline constexpr size_t kSataTextLength = 168;  // Characters of each port's text, the terminator included.

// Builds the texts once; later calls keep them.
void BuildSataPortTexts();

// Points `*text` at the port's text, which stays ours; null before the texts are built or for a port beyond them.
EFI_STATUS GetSataPortText(UINT32 port, CHAR16** text);

// "MODEL (500.1GB)" or "MODEL ATAPI" from a drive's 512 bytes of IDENTIFY data; nothing for fewer bytes.
std::optional<std::u16string> DescribeAtaDrive(Bytes identify);
