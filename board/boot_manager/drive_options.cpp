#include "board/boot_manager/drive_options.h"

#include <algorithm>

#include "platform/debug.h"
#include "platform/load_option.h"
#include "platform/variables.h"

namespace board {
namespace {

// The mark is a second path in the option's path list. As optional data it would end up on the loader's command line.
constexpr EFI_GUID kDriveOptionMark = Guid("6B1E59C4-7A0D-4F38-8C52-D39E04A7B1F6");

constexpr std::u16string_view kOptionPrefix = u"Boot";

struct DriveOption {
  uint16_t number;
  LoadOption option;
};

DevicePath MarkPath() { return DevicePath().AppendNode(VENDOR_DEVICE_PATH{{}, kDriveOptionMark}); }

Buffer MarkedPathList(const DevicePath& loader) {
  return ByteWriter().Append(loader.AsBytes()).Append(MarkPath().AsBytes()).Finish();
}

bool IsMarked(const LoadOption& option) { return option.file_path == MarkedPathList(DevicePath(option.file_path)); }

// Whether both lead to one partition, wherever its drive is plugged in.
bool SamePartition(Bytes a, Bytes b) {
  const auto first = FindNode<HARDDRIVE_DEVICE_PATH>(a);
  const auto second = FindNode<HARDDRIVE_DEVICE_PATH>(b);
  return first && second && first->SignatureType != NO_DISK_SIGNATURE && SameBytes(BytesOf(*first), BytesOf(*second));
}

bool Store(const std::u16string& name, Bytes value) {
  const EFI_STATUS status = WriteVariable(name.c_str(), kGlobalVariableGuid, kStoredRuntime, value);
  if (EFI_ERROR(status)) Trace("boot manager: cannot write %s: %r\n", name, status);
  return !EFI_ERROR(status);
}

bool Store(const DriveOption& entry) {
  return Store(OptionVariableName(kOptionPrefix, entry.number), SerializeLoadOption(entry.option));
}

class Upkeep {
 public:
  explicit Upkeep(std::span<const BootDrive> drives) : unmatched_drives_(drives.begin(), drives.end()) {
    stored_order_ = ReadArray<uint16_t>(ReadVariable(u"BootOrder", kGlobalVariableGuid).value_or(Buffer()));
    order_ = stored_order_;
    ReadOptions();
  }

  void KeepOptionsOfUnmovedDrives() {
    MatchOptions(SamePath, [](DriveOption&, const BootDrive&) {});
  }

  void FollowMovedDrives() {
    MatchOptions(SamePartition, [](DriveOption& entry, const BootDrive& drive) {
      entry.option.description = drive.name;
      entry.option.file_path = MarkedPathList(drive.loader);
      Store(entry);
    });
  }

  void DeleteOptionsOfAbsentDrives() {
    for (const DriveOption& entry : unmatched_options_) {
      const auto name = OptionVariableName(kOptionPrefix, entry.number);
      if (!EFI_ERROR(DeleteVariable(name.c_str(), kGlobalVariableGuid))) std::erase(order_, entry.number);
    }
  }

  void AddOptionsForNewDrives() {
    for (const BootDrive& drive : unmatched_drives_) {
      const auto number = TakeFreeNumber();
      if (number && Store({*number, {LOAD_OPTION_ACTIVE, drive.name, MarkedPathList(drive.loader), {}}})) {
        order_.push_back(*number);
      }
    }
  }

  void StoreOrderIfChanged() {
    if (order_ != stored_order_) Store(u"BootOrder", ElementBytes(order_));
  }

 private:
  // A number that something still refers to is not free either: a new drive would inherit that place or that request.
  void ReadOptions() {
    for (const uint16_t number : order_) is_taken_[number] = true;
    if (const auto next = ReadVariableAs<uint16_t>(u"BootNext", kGlobalVariableGuid)) is_taken_[*next] = true;
    for (const std::u16string& name : ListVariables(kGlobalVariableGuid)) {
      const auto number = ParseOptionNumber(name, kOptionPrefix);
      if (!number) continue;
      is_taken_[*number] = true;
      const auto option = ParseLoadOption(ReadVariable(name.c_str(), kGlobalVariableGuid).value_or(Buffer()));
      if (option && IsMarked(*option)) unmatched_options_.push_back({*number, *option});
    }
  }

  void MatchOptions(bool (*matches)(Bytes, Bytes), void (*on_match)(DriveOption&, const BootDrive&)) {
    std::vector<BootDrive> remaining;
    for (const BootDrive& drive : unmatched_drives_) {
      const auto entry = std::ranges::find_if(unmatched_options_, [&](const DriveOption& candidate) {
        return matches(candidate.option.file_path, drive.loader.AsBytes());
      });
      if (entry == unmatched_options_.end()) {
        remaining.push_back(drive);
        continue;
      }
      on_match(*entry, drive);
      unmatched_options_.erase(entry);
    }
    unmatched_drives_ = std::move(remaining);
  }

  std::optional<uint16_t> TakeFreeNumber() {
    const auto free = std::find(is_taken_.begin(), is_taken_.end(), false);
    if (free == is_taken_.end()) return std::nullopt;
    *free = true;
    return static_cast<uint16_t>(free - is_taken_.begin());
  }

  std::vector<BootDrive> unmatched_drives_;
  std::vector<DriveOption> unmatched_options_;
  std::vector<bool> is_taken_ = std::vector<bool>(UINT16_MAX + 1);
  std::vector<uint16_t> stored_order_;
  std::vector<uint16_t> order_;
};

}  // namespace

void KeepDriveOptions(std::span<const BootDrive> drives) {
  Upkeep upkeep(drives);
  upkeep.KeepOptionsOfUnmovedDrives();
  upkeep.FollowMovedDrives();
  upkeep.DeleteOptionsOfAbsentDrives();
  upkeep.AddOptionsForNewDrives();
  upkeep.StoreOrderIfChanged();
}

}  // namespace board
