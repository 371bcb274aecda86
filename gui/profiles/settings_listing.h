// A readable list of the current settings, which the user can keep in a text file beside the profiles: a time stamp,
// then one "Prompt [Value]" line for each setting that the setup's own pages show.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/system_table.h"

// The lines of the settings, in page order, without the time stamp.
std::vector<std::u16string> ListCurrentSettings();

// The whole text as a file holds it: UTF-16 with its byte-order mark, the time stamp "[YYYY/MM/DD hh:mm:ss]" and the
// lines, each ended by CR LF, with no terminator. Empty when there is no line.
std::u16string BuildSettingsListing(const std::vector<std::u16string>& lines, const EFI_TIME& time);
