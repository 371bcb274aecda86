/*
 * Reads memory timings from the DRAM controller's registers and turns them into short texts. The
 * platform's kind picks both the table of fields and the way to reach a channel: a select
 * register, an index and data pair, or a polled mailbox. IsLiveReadoutQuestion probes the channels
 * and matches the prompt; FormatLiveReadout then reads and formats one value. On the
 * channel-select kind the probe has to come first, because a reading switches only to a channel
 * that the probe found populated.
 */
#include "gui/system/live_readouts.h"

#include <algorithm>
#include <optional>
#include <string>

#include "gui/system/system_info.h"
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/protocols/platform_kind.h"
#include "platform/services.h"

namespace {

using namespace readout_prompt;

constexpr UINT8 kKindMask = 0x0F;
constexpr UINT8 kFlagShift = 7;

constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
constexpr UINT32 kFamilyModelMask = 0xFF0FF0;
constexpr UINT32 kFamily17Model08 = 0x800F80;

constexpr char16_t kNoReading[] = u"xxxxx";

constexpr size_t kChannelCount = 2;

// A timing: `mask` of the register's bits from `shift` on.
struct TimingField {
  UINT32 key;               // The question's prompt.
  UINT32 register_address;  // Physical on the channel-select kind; from the channel's base on the indexed kinds.
  UINT32 shift;
  UINT32 mask;
};
static_assert(sizeof(TimingField) == 16);

constexpr EFI_PHYSICAL_ADDRESS kDramControllerBase = 0xF80C2000;
constexpr UINT32 kChannelSelectMask = 0x7;
constexpr EFI_PHYSICAL_ADDRESS kChipSelectBase = kDramControllerBase + 0x40;
constexpr UINT32 kChipSelectEnabled = 1 << 0;

constexpr TimingField kChannelSelectTimings[] = {
    {kCasLatency, kDramControllerBase + 0x200, 0, 0x1F},
    {kRasToCasDelay, kDramControllerBase + 0x200, 8, 0x1F},
    {kRowPrecharge, kDramControllerBase + 0x200, 16, 0x1F},
    {kRowActive, kDramControllerBase + 0x200, 24, 0x3F},
    {kRowCycle, kDramControllerBase + 0x204, 0, 0xFF},
    {kRowToRowDelay, kDramControllerBase + 0x204, 8, 0x0F},
    {kFourActivateWindow, kDramControllerBase + 0x204, 16, 0x3F},
};

// Indices of the mailbox.
constexpr TimingField kMailboxTimings[] = {
    {kFirstRefreshInterval, 0x0D0F0030, 0, 0x3F},     {kFirstRefreshInterval + 1, 0x0D0F0031, 0, 0x3F},
    {kFirstRefreshInterval + 2, 0x0D0F0032, 0, 0x3F}, {kLastRefreshInterval, 0x0D0F0033, 0, 0x3F},
    {kFirstRefreshRate, 0x0D0F0038, 0, 0x7F},         {kFirstRefreshRate + 1, 0x0D0F0039, 0, 0x7F},
    {kLastRefreshRate, 0x0D0F003A, 0, 0x7F},
};

constexpr UINT32 kIndexedChannelBases[kChannelCount] = {0x50000, 0x150000};
constexpr UINT32 kIndexedChipSelect = 0x200;

constexpr TimingField kIndexedTimings[] = {
    {kCasLatency, 0x204, 0, 0x3F},         {kRowActive, 0x204, 8, 0x7F},     {kRasToCasDelay, 0x204, 16, 0x3F},
    {kRowCycle, 0x208, 0, 0xFF},           {kRowPrecharge, 0x208, 16, 0x3F}, {kRowToRowDelay, 0x20C, 0, 0x1F},
    {kFourActivateWindow, 0x20C, 8, 0x7F},
};

// These prompts have no row in the timing tables. IsLiveReadoutQuestion accepts them on a known
// kind, but ReadoutText gives "xxxxx" for them.
constexpr EFI_STRING_ID kAllChannelPrompts[] = {kTimingSummary, kTimingMode};
constexpr UINT8 kOneMark = 1;
constexpr UINT8 kAllChannelsMark = 255;

// The mailbox answers within microseconds; one that does not answer in a millisecond never will.
constexpr UINT32 kMailboxReady = 1u << 31;
constexpr UINTN kMailboxPolls = 100;
constexpr UINTN kMailboxPollMicroseconds = 10;

struct FixedText {
  UINT32 value;
  const char16_t* text;
};

constexpr FixedText kRefreshIntervalTexts[] = {
    {0, u"    0"}, {1, u"  120"}, {3, u"   60"}, {7, u"   40"}, {15, u"   30"}, {31, u"   24"}, {63, u"   20"},
};

constexpr FixedText kRefreshRateTexts[] = {
    {0, u"    0"},   {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},
    {13, u"   96"},  {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},
    {52, u"   48"},  {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"},
    {117, u"   32"}, {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"},
};

// Written by ProbeChannels and consulted only on the channel-select kind. Until a probe has run,
// both entries are false and ReadoutText leaves the channel selection alone.
bool gChannelPopulated[kChannelCount] = {};

template <size_t N>
const TimingField* FindTiming(const TimingField (&table)[N], EFI_STRING_ID prompt) {
  const auto found = std::ranges::find(table, UINT32{prompt}, &TimingField::key);
  return found == std::end(table) ? nullptr : found;
}

template <size_t N>
std::u16string Translate(const FixedText (&table)[N], UINT32 value) {
  // A value without a row shows as zero: an interval field of 7 gives "   40", but 2 gives "
  // 0".
  const auto found = std::ranges::find(table, value, &FixedText::value);
  return found == std::end(table) ? u"    0" : found->text;
}

UINT8 CurrentKind() {
  // The status can be ignored, since a failed read stores kind 0, which is
  // kPlatformWithoutReadouts and leads to no register access.
  UINT8 kind = kPlatformWithoutReadouts;
  UINT8 flag = 0;
  ReadPlatformKind(&kind, &flag);
  return kind;
}

void SelectChannel(UINT32 channel) {
  // The register's other bits are kept and only the low three are replaced. `channel` is not
  // masked, so it must fit in those three bits; callers pass 0 or 1.
  const UINT32 select = hardware::ReadPhysical32(hardware::kDramChannelSelect) & ~kChannelSelectMask;
  hardware::WritePhysical32(hardware::kDramChannelSelect, select | channel);
}

UINT32 ReadIndexed(UINT32 address) {
  // The index must be written first, as it decides which register the data address shows. Nothing
  // may use the pair between these two steps.
  hardware::WritePhysical32(hardware::kSystemRegisterIndex, address);
  return hardware::ReadPhysical32(hardware::kSystemRegisterData);
}

// All ones is rejected first, because bit 0 is set in that value too and would make an unanswered
// read look like an enabled chip select.
bool IsEnabledChipSelect(UINT32 value) { return value != UINT32_MAX && (value & kChipSelectEnabled); }

UINT32 ChannelBase(UINT8 kind, UINT32 channel) {
  // On the swapped kind channel 0 maps to 0x150000 and channel 1 to 0x50000. The channel must be
  // below kChannelCount, which the callers ensure.
  return kIndexedChannelBases[kind == kPlatformIndexedChannelsSwapped ? 1 - channel : channel];
}

void ProbeChannels(UINT8 kind) {
  for (UINT32 channel = 0; channel < kChannelCount; ++channel) {
    if (kind == kPlatformChannelSelect) {
      SelectChannel(channel);
      gChannelPopulated[channel] = IsEnabledChipSelect(hardware::ReadPhysical32(kChipSelectBase));
    } else {
      gChannelPopulated[channel] = IsEnabledChipSelect(ReadIndexed(ChannelBase(kind, channel) + kIndexedChipSelect));
    }
  }
  // The loop ends with channel 1 selected, so channel 0 is put back for whatever reads the
  // controller next.
  if (kind == kPlatformChannelSelect) SelectChannel(0);
}

// The shift is applied before the mask. For a register value of 0x24101010, the kRowActive field
// (shift 24, mask 0x3F) is 0x24, shown as 36.
UINT32 FieldOf(const TimingField& field, UINT32 value) { return value >> field.shift & field.mask; }

std::optional<UINT32> ReadMailbox(const TimingField& field) {
  // The index goes out with the ready bit clear, so that finding the bit set later means the
  // mailbox has answered this request. The data register is read only after that.
  hardware::WritePhysical32(hardware::kDramMailboxIndex, field.register_address & ~kMailboxReady);
  for (UINTN poll = 0; poll < kMailboxPolls; ++poll) {
    if (hardware::ReadPhysical32(hardware::kDramMailboxIndex) & kMailboxReady) {
      return FieldOf(field, hardware::ReadPhysical32(hardware::kDramMailboxData));
    }
    gBS->Stall(kMailboxPollMicroseconds);
  }
  // After 100 polls with 10 microseconds of stall each, the wait ends without a value, and
  // MailboxText shows "xxxxx".
  return std::nullopt;
}

std::u16string MailboxText(const TimingField& field) {
  const auto value = ReadMailbox(field);
  if (!value) return kNoReading;
  if (field.key >= kFirstRefreshInterval && field.key <= kLastRefreshInterval) {
    return Translate(kRefreshIntervalTexts, *value);
  }
  if (field.key >= kFirstRefreshRate && field.key <= kLastRefreshRate) return Translate(kRefreshRateTexts, *value);
  return kNoReading;
}

std::u16string ReadoutText(UINT8 kind, EFI_STRING_ID prompt, UINT32 channel) {
  if (kind == kPlatformChannelSelect) {
    // An unpopulated channel is never selected; the reading then comes from the channel that is
    // already selected. The mailbox is read after this step as well.
    if (gChannelPopulated[channel]) SelectChannel(channel);
    if (const TimingField* field = FindTiming(kMailboxTimings, prompt)) return MailboxText(*field);
    if (const TimingField* field = FindTiming(kChannelSelectTimings, prompt)) {
      return Format(u"%5d", FieldOf(*field, hardware::ReadPhysical32(field->register_address)));
    }
  } else if (kind == kPlatformIndexedChannels || kind == kPlatformIndexedChannelsSwapped) {
    if (const TimingField* field = FindTiming(kIndexedTimings, prompt)) {
      return Format(u"%5d", FieldOf(*field, ReadIndexed(ChannelBase(kind, channel) + field->register_address)));
    }
  }
  return kNoReading;
}

}  // namespace

EFI_STATUS ReadPlatformKind(UINT8* kind, UINT8* flag) {
  auto* platform = LocateProtocol<PLATFORM_KIND_PROTOCOL>();
  UINT8 value = 0;
  const EFI_STATUS status = platform ? platform->ReadByte(kPlatformKindOffset, &value) : EFI_NOT_FOUND;
  // A failed read may have left something in `value`, so it is cleared before the kind and flag
  // are split. A byte of 0x82 gives kind 2 and flag 1.
  if (EFI_ERROR(status)) value = 0;
  if (kind) *kind = value & kKindMask;
  if (flag) *flag = value >> kFlagShift & 1;
  return status;
}

bool IsFamily17Model08Cpu() {
  // The mask drops the low four bits, the stepping, so 0x800F82 and 0x800F81 both match.
  return (hardware::Cpuid(kExtendedSignatureLeaf).eax & kFamilyModelMask) == kFamily17Model08;
}

// On a known kind each call probes the channels again, even for a prompt that turns out to have no
// readout. `marks` may be null, and is left unchanged when the answer is false.
BOOLEAN IsLiveReadoutQuestion(EFI_STRING_ID prompt, UINT8* marks) {
  const UINT8 kind = CurrentKind();
  bool found = false;
  if (kind == kPlatformChannelSelect) {
    ProbeChannels(kind);
    found = FindTiming(kChannelSelectTimings, prompt) || FindTiming(kMailboxTimings, prompt);
  } else if (kind == kPlatformIndexedChannels || kind == kPlatformIndexedChannelsSwapped) {
    ProbeChannels(kind);
    found = FindTiming(kIndexedTimings, prompt);
  } else {
    return false;
  }
  if (found) {
    if (marks) *marks = kOneMark;
    return true;
  }
  if (std::ranges::count(kAllChannelPrompts, prompt)) {
    if (marks) *marks = kAllChannelsMark;
    return true;
  }
  return false;
}

EFI_STATUS FormatLiveReadout(EFI_STRING_ID prompt, UINT32 channel, CHAR16** text) {
  if (!text) return EFI_INVALID_PARAMETER;
  const UINT8 kind = CurrentKind();
  // The range check protects the channel arrays that ReadoutText indexes. ReplaceText frees the
  // old text, so `*text` must be null or a pool block on entry; if it is null afterwards, the
  // allocation failed.
  ReplaceText(text, channel < kChannelCount ? ReadoutText(kind, prompt, channel) : kNoReading);
  return *text ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
