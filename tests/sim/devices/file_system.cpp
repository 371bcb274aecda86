#include "tests/sim/devices/file_system.h"

#include <vector>

#include "platform/services.h"
#include "platform/text.h"

namespace sim {
namespace {

constexpr UINT32 kClusterSize = 512;
constexpr UINT64 kEndOfFile = ~UINT64{0};
constexpr size_t kFileNameOffset = offsetof(EFI_FILE_INFO, FileName);

std::vector<std::u16string_view> SplitPath(std::u16string_view path) {
  std::vector<std::u16string_view> names;
  while (!path.empty()) {
    const std::u16string_view name = path.substr(0, path.find(u'\\'));
    if (!name.empty()) names.push_back(name);
    path.remove_prefix(std::min(path.size(), name.size() + 1));
  }
  return names;
}

bool IsValidName(std::u16string_view name) { return name.find_first_of(u"\"*/:<>?|") == name.npos; }

// A record whose first member is its own size and whose last is a text.
template <typename Record>
Buffer WithText(Record record, size_t text_offset, std::u16string_view text) {
  record.Size = text_offset + (text.size() + 1) * sizeof(CHAR16);
  return ByteWriter().Append(BytesOf(record).first(text_offset)).Utf16z(text).Finish();
}

EFI_STATUS Deliver(Bytes record, UINTN* size, void* buffer) {
  const bool fits = *size >= record.size();
  *size = record.size();
  if (fits) std::memcpy(buffer, record.data(), record.size());
  return fits ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
}

}  // namespace

struct FileSystem::Node : std::enable_shared_from_this<Node> {
  bool IsDirectory() const { return attributes & EFI_FILE_DIRECTORY; }

  NodePtr Child(std::u16string_view wanted) {
    if (!IsDirectory()) return nullptr;
    if (wanted == u".") return shared_from_this();
    if (wanted == u"..") return parent.lock();
    for (const NodePtr& child : children) {
      if (EqualsIgnoringCase(child->name, wanted)) return child;
    }
    return nullptr;
  }

  NodePtr Follow(std::span<const std::u16string_view> names) {
    NodePtr node = shared_from_this();
    for (size_t i = 0; node && i < names.size(); ++i) node = node->Child(names[i]);
    return node;
  }

  NodePtr Add(std::u16string_view child_name, UINT64 child_attributes) {
    const NodePtr child = children.emplace_back(std::make_shared<Node>());
    child->name = child_name;
    child->attributes = child_attributes;
    child->parent = weak_from_this();
    gRT->GetTime(&child->created, nullptr);
    return child;
  }

  size_t PhysicalSize() const { return (content.size() + kClusterSize - 1) / kClusterSize * kClusterSize; }

  size_t SpaceUsed() const {
    size_t used = PhysicalSize();
    for (const NodePtr& child : children) used += child->SpaceUsed();
    return used;
  }

  Buffer Info(std::u16string_view listed_as) const {
    const EFI_FILE_INFO info{0, content.size(), PhysicalSize(), created, created, created, attributes, {}};
    return WithText(info, kFileNameOffset, listed_as);
  }

  std::u16string name;
  UINT64 attributes = EFI_FILE_DIRECTORY;
  EFI_TIME created{};
  Buffer content;
  std::weak_ptr<Node> parent;
  std::vector<NodePtr> children;
};

// Closing frees the protocol, so ASan catches any use after that.
class FileSystem::OpenFile {
 public:
  OpenFile(FileSystem& volume, NodePtr node, bool writable)
      : volume_(volume), node_(std::move(node)), writable_(writable) {
    protocol_.Revision = EFI_FILE_PROTOCOL_REVISION;
    protocol_.Open = Method<&OpenFile::Open>::Call;
    protocol_.Close = Method<&OpenFile::Close>::Call;
    protocol_.Delete = Method<&OpenFile::Delete>::Call;
    protocol_.Read = Method<&OpenFile::Read>::Call;
    protocol_.Write = Method<&OpenFile::Write>::Call;
    protocol_.GetPosition = Method<&OpenFile::GetPosition>::Call;
    protocol_.SetPosition = Method<&OpenFile::SetPosition>::Call;
    protocol_.GetInfo = Method<&OpenFile::GetInfo>::Call;
    protocol_.SetInfo = Method<&OpenFile::SetInfo>::Call;
    protocol_.Flush = Method<&OpenFile::Flush>::Call;
  }

  EFI_FILE_PROTOCOL* Protocol() { return &protocol_; }

 private:
  EFI_STATUS Open(EFI_FILE_PROTOCOL** file, const CHAR16* path, UINT64 mode, UINT64 attributes) {
    constexpr UINT64 kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
    const bool create = mode == (kReadWrite | EFI_FILE_MODE_CREATE);
    const bool write = create || mode == kReadWrite;
    if (!file || !path || (!write && mode != EFI_FILE_MODE_READ) || !IsValidName(path)) return EFI_INVALID_PARAMETER;
    if (write && volume_.write_protected) return EFI_WRITE_PROTECTED;

    const NodePtr start = path[0] == u'\\' ? volume_.root_ : node_;
    const auto names = SplitPath(path);
    NodePtr node = start->Follow(names);
    if (!node && create && names.back() != u"..") {
      const NodePtr directory = start->Follow(std::span(names).first(names.size() - 1));
      if (directory && directory->IsDirectory()) {
        node =
            directory->Add(names.back(), attributes & EFI_FILE_DIRECTORY ? attributes : attributes | EFI_FILE_ARCHIVE);
      }
    }
    if (!node) return EFI_NOT_FOUND;
    if (write && (node->attributes & EFI_FILE_READ_ONLY)) return EFI_ACCESS_DENIED;
    *file = volume_.Open(node, write);
    return EFI_SUCCESS;
  }

  EFI_STATUS Close() {
    volume_.open_.erase(std::find_if(volume_.open_.begin(), volume_.open_.end(),
                                     [this](const auto& open) { return open.get() == this; }));
    return EFI_SUCCESS;
  }

  EFI_STATUS Delete() {
    const NodePtr parent = node_->parent.lock();
    const bool allowed = parent && !EFI_ERROR(MayWrite()) && node_->children.empty();
    if (allowed) std::erase(parent->children, node_);
    Close();
    return allowed ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
  }

  EFI_STATUS Read(UINTN* size, void* buffer) {
    if (EFI_ERROR(volume_.transfer_error)) return volume_.transfer_error;
    if (node_->IsDirectory()) return ReadEntry(size, buffer);
    if (position_ > node_->content.size()) return EFI_DEVICE_ERROR;
    *size = CopyBytes({static_cast<uint8_t*>(buffer), *size}, Bytes(node_->content).subspan(position_));
    position_ += *size;
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadEntry(UINTN* size, void* buffer) {
    const size_t dots = node_ == volume_.root_ ? 0 : 2;
    if (position_ >= dots + node_->children.size()) {
      *size = 0;
      return EFI_SUCCESS;
    }
    const Node& entry = position_ < dots ? *node_ : *node_->children[position_ - dots];
    const std::u16string name = position_ < dots ? std::u16string(position_ + 1, u'.') : entry.name;
    const EFI_STATUS status = Deliver(entry.Info(name), size, buffer);
    if (!EFI_ERROR(status)) ++position_;
    return status;
  }

  EFI_STATUS Write(UINTN* size, const void* buffer) {
    if (node_->IsDirectory()) return EFI_UNSUPPORTED;
    EFI_STATUS status = EFI_ERROR(volume_.transfer_error) ? volume_.transfer_error : MayWrite();
    if (!EFI_ERROR(status)) status = Resize(std::max<size_t>(node_->content.size(), position_ + *size));
    *size = EFI_ERROR(status) ? 0 : CopyBytes(MutableBytes(node_->content).subspan(position_), BytesAt(buffer, *size));
    position_ += *size;
    return status;
  }

  EFI_STATUS GetPosition(UINT64* position) {
    if (node_->IsDirectory()) return EFI_UNSUPPORTED;
    *position = position_;
    return EFI_SUCCESS;
  }

  EFI_STATUS SetPosition(UINT64 position) {
    if (node_->IsDirectory() && position != 0) return EFI_UNSUPPORTED;
    position_ = position == kEndOfFile ? node_->content.size() : position;
    return EFI_SUCCESS;
  }

  EFI_STATUS GetInfo(const EFI_GUID* type, UINTN* size, void* buffer) {
    if (*type == EFI_FILE_INFO::kGuid) return Deliver(node_->Info(node_->name), size, buffer);
    if (*type == kFileSystemVolumeLabelGuid) return Deliver(ByteWriter().Utf16z(volume_.label_).Finish(), size, buffer);
    if (*type != EFI_FILE_SYSTEM_INFO::kGuid) return EFI_UNSUPPORTED;
    const EFI_FILE_SYSTEM_INFO info{0, volume_.write_protected, volume_.capacity_, volume_.FreeSpace(), kClusterSize,
                                    {}};
    return Deliver(WithText(info, offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel), volume_.label_), size, buffer);
  }

  // Changes a file's size, attributes and name; it stays in its directory.
  EFI_STATUS SetInfo(const EFI_GUID* type, UINTN size, const void* buffer) {
    if (*type != EFI_FILE_INFO::kGuid) return EFI_UNSUPPORTED;
    ByteReader in(BytesAt(buffer, size));
    EFI_FILE_INFO info{};
    CopyBytes(MutableBytesOf(info), in.Take(kFileNameOffset));
    const std::u16string name = in.Utf16z();
    if (!in.Ok()) return EFI_BAD_BUFFER_SIZE;
    if (const EFI_STATUS status = MayWrite(); EFI_ERROR(status)) return status;

    const NodePtr parent = node_->parent.lock();
    const NodePtr namesake = parent ? parent->Child(name) : nullptr;
    if (!parent || (namesake && namesake != node_) || ((info.Attribute ^ node_->attributes) & EFI_FILE_DIRECTORY)) {
      return EFI_ACCESS_DENIED;
    }
    if (const EFI_STATUS status = Resize(node_->IsDirectory() ? 0 : info.FileSize); EFI_ERROR(status)) return status;
    node_->name = name;
    node_->attributes = info.Attribute;
    return EFI_SUCCESS;
  }

  EFI_STATUS Flush() { return MayWrite(); }

  EFI_STATUS MayWrite() const {
    if (volume_.write_protected) return EFI_WRITE_PROTECTED;
    return writable_ ? EFI_SUCCESS : EFI_ACCESS_DENIED;
  }

  EFI_STATUS Resize(size_t size) {
    if (size > node_->PhysicalSize() + volume_.FreeSpace()) return EFI_VOLUME_FULL;
    node_->content.resize(size);
    return EFI_SUCCESS;
  }

  Bound<EFI_FILE_PROTOCOL, OpenFile> protocol_{this};
  FileSystem& volume_;
  NodePtr node_;
  bool writable_;
  UINT64 position_ = 0;  // In a directory, the number of entries read.
};

FileSystem::FileSystem(std::u16string label, size_t capacity)
    : label_(std::move(label)), capacity_(capacity), root_(std::make_shared<Node>()) {
  protocol_.Revision = EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_REVISION;
  protocol_.OpenVolume = Method<&FileSystem::OpenVolume>::Call;
}

FileSystem::~FileSystem() = default;

void FileSystem::AddFile(std::u16string_view path, Bytes content) {
  Make(path, EFI_FILE_ARCHIVE)->content = ToBuffer(content);
}

void FileSystem::AddDirectory(std::u16string_view path) { Make(path, EFI_FILE_DIRECTORY); }

std::optional<Buffer> FileSystem::Content(std::u16string_view path) const {
  const NodePtr node = root_->Follow(SplitPath(path));
  return node && !node->IsDirectory() ? std::optional(node->content) : std::nullopt;
}

EFI_STATUS FileSystem::OpenVolume(EFI_FILE_PROTOCOL** root) {
  *root = Open(root_, true);
  return EFI_SUCCESS;
}

EFI_FILE_PROTOCOL* FileSystem::Open(NodePtr node, bool writable) {
  return open_.emplace_back(std::make_unique<OpenFile>(*this, std::move(node), writable))->Protocol();
}

FileSystem::NodePtr FileSystem::Make(std::u16string_view path, UINT64 attributes) {
  NodePtr node = root_;
  const auto names = SplitPath(path);
  for (const auto& name : names) {
    const NodePtr child = node->Child(name);
    node = child ? child : node->Add(name, &name == &names.back() ? attributes : EFI_FILE_DIRECTORY);
  }
  return node;
}

size_t FileSystem::FreeSpace() const { return capacity_ - std::min(capacity_, root_->SpaceUsed()); }

}  // namespace sim
