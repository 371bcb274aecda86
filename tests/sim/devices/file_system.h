// A volume in memory that behaves as FAT does: names ignore case, and a subdirectory lists "." and "..".
#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/file_system.h"
#include "tests/sim/bound_protocol.h"

namespace sim {

// Paths are written as UEFI writes them: u"\\EFI\\BOOT\\BOOTX64.EFI".
class FileSystem {
 public:
  FileSystem(std::u16string label, size_t capacity);
  ~FileSystem();

  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* Protocol() { return &protocol_; }

  // Both create the directories on the way.
  void AddFile(std::u16string_view path, Bytes content);
  void AddDirectory(std::u16string_view path);

  std::optional<Buffer> Content(std::u16string_view path) const;

  // Files and directories that were opened and not closed.
  size_t OpenCount() const { return open_.size(); }

  bool write_protected = false;
  EFI_STATUS transfer_error = EFI_SUCCESS;  // What every Read and Write returns when it is an error.

 private:
  struct Node;
  class OpenFile;
  using NodePtr = std::shared_ptr<Node>;

  EFI_STATUS OpenVolume(EFI_FILE_PROTOCOL** root);
  EFI_FILE_PROTOCOL* Open(NodePtr node, bool writable);
  NodePtr Make(std::u16string_view path, UINT64 attributes);
  size_t FreeSpace() const;

  Bound<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, FileSystem> protocol_{this};
  std::u16string label_;
  size_t capacity_;
  NodePtr root_;
  std::list<std::unique_ptr<OpenFile>> open_;
};

}  // namespace sim
