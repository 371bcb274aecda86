#include "toolkit/files/file.h"

#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/loaded_image.h"
#include "resources/fonts.h"

namespace {

constexpr std::string_view kVolumeScheme = "file://";
constexpr std::string_view kVolumePrefix = "fs";
constexpr size_t kMostVolumes = 255;

EFI_HANDLE gOwnImage = nullptr;

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};
using FileHandle = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

class BuiltInFile final : public FILE_RECORD {
 public:
  explicit BuiltInFile(Bytes data) : FILE_RECORD(data.size()), data_(data) {}

 private:
  bool ReadRange(size_t offset, MutableBytes buffer) override {
    return CopyBytes(buffer, data_.subspan(offset)) == buffer.size();
  }

  Bytes data_;
};

class VolumeFile final : public FILE_RECORD {
 public:
  VolumeFile(FileHandle file, size_t size) : FILE_RECORD(size), file_(std::move(file)) {}

 private:
  bool ReadRange(size_t offset, MutableBytes buffer) override {
    UINTN size = buffer.size();
    return !EFI_ERROR(file_->SetPosition(file_.get(), offset)) &&
           !EFI_ERROR(file_->Read(file_.get(), &size, buffer.data())) && size == buffer.size();
  }

  FileHandle file_;
};

// Empty on failure.
Buffer ReadInfo(EFI_FILE_PROTOCOL& file, const EFI_GUID& type) {
  UINTN size = 0;
  if (file.GetInfo(&file, &type, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  Buffer info(size);
  return EFI_ERROR(file.GetInfo(&file, &type, &size, info.data())) ? Buffer{} : info;
}

FileHandle OpenRoot(EFI_HANDLE volume) {
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  return FileHandle(file_system && !EFI_ERROR(file_system->OpenVolume(file_system, &root)) ? root : nullptr);
}

std::string LabelOf(EFI_HANDLE volume) {
  const FileHandle root = OpenRoot(volume);
  const Buffer info = root ? ReadInfo(*root, EFI_FILE_SYSTEM_INFO::kGuid) : Buffer{};
  ByteReader in(info);
  in.Skip(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel));
  return Narrow(in.Utf16z());
}

std::unique_ptr<FILE_RECORD> OpenOnVolume(EFI_HANDLE volume, const std::u16string& path) {
  const FileHandle root = OpenRoot(volume);
  EFI_FILE_PROTOCOL* opened = nullptr;
  if (!root || EFI_ERROR(root->Open(root.get(), &opened, path.c_str(), EFI_FILE_MODE_READ, 0))) return nullptr;
  FileHandle file(opened);
  const Buffer info = ReadInfo(*file, EFI_FILE_INFO::kGuid);
  const auto size = ReadAt<UINT64>(info, offsetof(EFI_FILE_INFO, FileSize));
  const auto attributes = ReadAt<UINT64>(info, offsetof(EFI_FILE_INFO, Attribute));
  if (!size || !attributes || (*attributes & EFI_FILE_DIRECTORY)) return nullptr;
  return std::make_unique<VolumeFile>(std::move(file), *size);
}

// A name of the form "fs1:\a.png".
struct VolumePath {
  std::string_view volume;
  size_t number = 0;
  std::string_view path;
};

std::optional<VolumePath> SplitVolumePath(std::string_view name) {
  const size_t colon = name.find(":\\");
  if (colon == name.npos || colon <= kVolumePrefix.size() || name.size() == colon + 2) return std::nullopt;
  if (!EqualsIgnoringCase(name.substr(0, kVolumePrefix.size()), kVolumePrefix)) return std::nullopt;
  VolumePath split = {.volume = name.substr(0, colon), .path = name.substr(colon + 1)};
  for (const char digit : split.volume.substr(kVolumePrefix.size())) {
    if (!IsDigit(digit)) return std::nullopt;
    split.number = std::min(split.number * 10 + (digit - '0'), kMostVolumes);
  }
  return split;
}

// A label that begins with the volume's name counts for more than the number in that name.
EFI_HANDLE FindVolume(std::span<const EFI_HANDLE> volumes, const VolumePath& wanted) {
  for (const EFI_HANDLE volume : volumes) {
    if (LabelOf(volume).starts_with(wanted.volume)) return volume;
  }
  return wanted.number < volumes.size() ? volumes[wanted.number] : nullptr;
}

std::unique_ptr<FILE_RECORD> SearchVolumes(std::string_view name) {
  std::vector<EFI_HANDLE> volumes = HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid);
  volumes.resize(std::min(volumes.size(), kMostVolumes));
  const auto* image = gOwnImage ? HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gOwnImage) : nullptr;
  const EFI_HANDLE own_volume = image ? image->DeviceHandle : nullptr;

  std::u16string path = u"\\" + Widen(name);
  if (auto file = own_volume ? OpenOnVolume(own_volume, path) : nullptr) return file;
  if (const auto split = SplitVolumePath(name)) {
    path = Widen(split->path);
    const EFI_HANDLE named = FindVolume(volumes, *split);
    if (auto file = named ? OpenOnVolume(named, path) : nullptr) return file;
  }
  for (const EFI_HANDLE volume : volumes) {
    if (auto file = volume != own_volume ? OpenOnVolume(volume, path) : nullptr) return file;
  }
  return nullptr;
}

}  // namespace

size_t FILE_RECORD::Read(MutableBytes buffer) {
  if (buffer.empty() || !Fits(position_, buffer.size(), size_) || !ReadRange(position_, buffer)) return 0;
  position_ += buffer.size();
  return buffer.size();
}

bool FILE_RECORD::Seek(size_t offset, SeekOrigin origin) {
  const size_t base = origin == SeekOrigin::Start ? 0 : origin == SeekOrigin::Current ? position_ : size_;
  if (!Fits(base, offset, size_)) return false;
  position_ = base + offset;
  return true;
}

std::unique_ptr<FILE_RECORD> FileOpen(std::string_view name) {
  if (EqualsIgnoringCase(name.substr(0, kVolumeScheme.size()), kVolumeScheme)) {
    return SearchVolumes(name.substr(kVolumeScheme.size()));
  }
  return name == kBuiltInFontName ? std::make_unique<BuiltInFile>(BuiltInFont()) : nullptr;
}

void SetFileLayerImage(EFI_HANDLE image) { gOwnImage = image; }
