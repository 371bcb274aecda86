// Starts the board as the earlier boot phase would after it found a firmware update, or in recovery: before the boot
// manager runs, the hand-off blocks are replaced by a copy whose hand-off block carries the boot mode that the test
// asks for and, when it hands one over, a capsule block that points at a capsule in memory.
//
// A capsule is larger than the room in the flash, so the test hands both over as QEMU fw_cfg items, which this driver
// reads through fw_cfg's DMA interface:
//   opt/virtual-board/boot-mode  the boot mode, a UINT32
//   opt/virtual-board/capsule    the whole capsule, its header included (optional)
#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/owners.h"
#include "platform/uefi/hob.h"

namespace {

namespace fw_cfg {

constexpr uint16_t kSelectorPort = 0x510;
constexpr uint16_t kDataPort = 0x511;
// The physical address of a DMA request, as two big-endian halves; writing the low half carries the request out.
constexpr uint16_t kDmaAddressHighPort = 0x514;
constexpr uint16_t kDmaAddressLowPort = 0x518;

constexpr uint16_t kFeatureItem = 0x0001;
constexpr uint16_t kFileDirectoryItem = 0x0019;
constexpr uint32_t kDmaFeature = 1u << 1;

// The control word of a request; the device clears it when it is done, but for the error bit.
constexpr uint32_t kControlError = 1u << 0;
constexpr uint32_t kControlRead = 1u << 1;
constexpr uint32_t kControlSelect = 1u << 3;
constexpr unsigned kSelectedItemShift = 16;

// All three fields are big-endian.
struct DmaRequest {
  uint32_t control;
  uint32_t length;
  uint64_t address;
};
static_assert(sizeof(DmaRequest) == 16);

// An entry of the file directory: size and item big-endian, then the name.
constexpr size_t kDirectoryEntrySize = 64;
constexpr size_t kNameSize = 56;

bool HasDma() {
  hardware::WritePort16(kSelectorPort, kFeatureItem);
  uint32_t features = 0;
  for (unsigned byte = 0; byte < sizeof(features); ++byte)
    features |= uint32_t{hardware::ReadPort8(kDataPort)} << 8 * byte;
  return features & kDmaFeature;
}

// Reads on from where the item's last read ended, or from its start when `item` is given.
bool Read(std::optional<uint16_t> item, MutableBytes into) {
  uint32_t control = kControlRead;
  if (item) control |= kControlSelect | uint32_t{*item} << kSelectedItemShift;
  volatile DmaRequest request = {
      .control = __builtin_bswap32(control),
      .length = __builtin_bswap32(static_cast<uint32_t>(into.size())),
      .address = __builtin_bswap64(reinterpret_cast<uintptr_t>(into.data())),
  };
  const auto address = reinterpret_cast<uintptr_t>(&request);
  hardware::WritePort32(kDmaAddressHighPort, __builtin_bswap32(static_cast<uint32_t>(address >> 32)));
  hardware::WritePort32(kDmaAddressLowPort, __builtin_bswap32(static_cast<uint32_t>(address)));
  uint32_t state;
  do {
    state = __builtin_bswap32(request.control);
  } while (state & ~kControlError);
  return !(state & kControlError);
}

struct File {
  uint16_t item;
  uint32_t size;
};

std::optional<File> FindFile(std::string_view name) {
  uint32_t count = 0;
  if (!Read(kFileDirectoryItem, MutableBytesOf(count))) return std::nullopt;
  Buffer directory(size_t{__builtin_bswap32(count)} * kDirectoryEntrySize);
  if (!Read(std::nullopt, directory)) return std::nullopt;
  ByteReader entries(directory);
  while (!entries.AtEnd()) {
    const uint32_t size = entries.BigU32();
    const uint16_t item = entries.BigU16();
    entries.Skip(sizeof(uint16_t));
    const Bytes stored = entries.Take(kNameSize);
    if (!entries.Ok()) break;
    const std::string_view text(reinterpret_cast<const char*>(stored.data()), stored.size());
    if (text.substr(0, text.find('\0')) == name) return File{item, size};
  }
  return std::nullopt;
}

}  // namespace fw_cfg

constexpr std::string_view kBootModeItem = "opt/virtual-board/boot-mode";
constexpr std::string_view kCapsuleItem = "opt/virtual-board/capsule";

std::optional<EFI_BOOT_MODE> ReadBootMode() {
  const auto file = fw_cfg::FindFile(kBootModeItem);
  EFI_BOOT_MODE mode = 0;
  if (!file || file->size != sizeof(mode) || !fw_cfg::Read(file->item, MutableBytesOf(mode))) return std::nullopt;
  return mode;
}

// The capsule in memory that stays there until the system resets; empty when the test handed none over.
Bytes ReadCapsule() {
  const auto file = fw_cfg::FindFile(kCapsuleItem);
  if (!file || file->size == 0) return {};
  auto capsule = AllocatePool(file->size);
  if (!capsule || !fw_cfg::Read(file->item, {capsule.get(), file->size})) return {};
  return {capsule.release(), file->size};
}

// The blocks before the end block, the hand-off block with `mode` first, then a capsule block when there is one.
Buffer CopyHobList(const uint8_t* first, EFI_BOOT_MODE mode, Bytes capsule) {
  ByteWriter list;
  for (const uint8_t* next = first;;) {
    EFI_HOB_GENERIC_HEADER header;
    std::memcpy(&header, next, sizeof(header));
    if (header.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || header.HobLength < sizeof(header)) break;
    if (header.HobType == EFI_HOB_TYPE_HANDOFF) {
      EFI_HOB_HANDOFF_INFO_TABLE handoff;
      std::memcpy(&handoff, next, sizeof(handoff));
      handoff.BootMode = mode;
      list.Write(handoff).Append(BytesAt(next + sizeof(handoff), header.HobLength - sizeof(handoff)));
    } else {
      list.Append(BytesAt(next, header.HobLength));
    }
    next += header.HobLength;
  }
  if (!capsule.empty()) {
    list.Write(EFI_HOB_UEFI_CAPSULE{
        .Header = {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
        .BaseAddress = reinterpret_cast<uintptr_t>(capsule.data()),
        .Length = capsule.size(),
    });
  }
  list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)});
  return list.Finish();
}

}  // namespace

EFI_STATUS FlashBootEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const auto* first = static_cast<const uint8_t*>(FindConfigurationTable(kHobListGuid));
  const std::optional<EFI_BOOT_MODE> mode = fw_cfg::HasDma() ? ReadBootMode() : std::nullopt;
  if (!first || !mode) {
    Trace("flash boot: no boot mode handed over\n");
    return EFI_NOT_FOUND;
  }
  const Bytes capsule = ReadCapsule();
  const Buffer copy = CopyHobList(first, *mode, capsule);
  auto list = CopyToPool(copy);
  if (!list) return EFI_OUT_OF_RESOURCES;
  // The hand-off block, which is the first, says where the list ends.
  if (ReadAt<UINT16>(copy) == EFI_HOB_TYPE_HANDOFF) {
    const auto end = reinterpret_cast<uintptr_t>(list.get()) + copy.size() - sizeof(EFI_HOB_GENERIC_HEADER);
    std::memcpy(list.get() + offsetof(EFI_HOB_HANDOFF_INFO_TABLE, EfiEndOfHobList), &end, sizeof(end));
  }
  const EFI_STATUS status = gBS->InstallConfigurationTable(&kHobListGuid, list.release());
  Trace("flash boot: boot mode 0x%x, capsule of %u bytes at %p: %r\n", *mode, capsule.size(), capsule.data(), status);
  return status;
}
