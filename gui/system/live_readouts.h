// Live readouts of the memory controller's timing registers, shown beside the memory questions that set those
// timings, and the platform facts that decide which controller there is.
//
// Only a platform kind that names a known controller reaches its registers; on any other board nothing is touched.
#pragma once

#include "platform/uefi/hii.h"

enum PlatformKind : UINT8 {
  kPlatformWithoutReadouts = 0,
  kPlatformChannelSelect = 1,           // Picks a channel through a register of its own; has the mailbox.
  kPlatformIndexedChannels = 2,         // Reaches each channel through the index and data pair.
  kPlatformIndexedChannelsSwapped = 3,  // The same, with the two channels the other way round.
};

// The platform's kind and its flag; both 0, and EFI_NOT_FOUND, when the platform does not say.
EFI_STATUS ReadPlatformKind(UINT8* kind, UINT8* flag);

bool IsFamily17Model08Cpu();

// Whether the question of `prompt` has a readout; `*marks` is then 1, or 255 for one that stands for all channels.
BOOLEAN IsLiveReadoutQuestion(EFI_STRING_ID prompt, UINT8* marks);

// "%5d" of the timing on `channel` (0 or 1), a fixed text for a mailbox timing, or "xxxxx" when it cannot be read.
EFI_STATUS FormatLiveReadout(EFI_STRING_ID prompt, UINT32 channel, CHAR16** text);

// The prompts of the memory questions that have readouts. No form of this board asks them yet.
namespace readout_prompt {
inline constexpr EFI_STRING_ID kCasLatency = 2001;
inline constexpr EFI_STRING_ID kRasToCasDelay = 2002;
inline constexpr EFI_STRING_ID kRowPrecharge = 2003;
inline constexpr EFI_STRING_ID kRowActive = 2004;
inline constexpr EFI_STRING_ID kRowCycle = 2005;
inline constexpr EFI_STRING_ID kRowToRowDelay = 2006;
inline constexpr EFI_STRING_ID kFourActivateWindow = 2007;
// Through the mailbox: two refresh intervals, then three powers of the refresh rate.
inline constexpr EFI_STRING_ID kFirstRefreshInterval = 2025;
inline constexpr EFI_STRING_ID kLastRefreshInterval = 2028;
inline constexpr EFI_STRING_ID kFirstRefreshRate = 2029;
inline constexpr EFI_STRING_ID kLastRefreshRate = 2031;
// One mark for all channels.
inline constexpr EFI_STRING_ID kTimingSummary = 2040;
inline constexpr EFI_STRING_ID kTimingMode = 2041;
}  // namespace readout_prompt
