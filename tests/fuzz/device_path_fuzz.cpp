// Device paths come from variables that any program may have written.
#include "platform/device_path.h"

#include <cstdlib>

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes bytes(data, size);
  DevicePath rebuilt;
  for (const PathNode& node : PathNodes(bytes)) rebuilt.AppendNode(node.type, node.subtype, node.Data());
  FindNode<HARDDRIVE_DEVICE_PATH>(bytes);

  Require(PathSize(rebuilt.AsBytes()) == rebuilt.AsBytes().size());
  // This binds both ways: a well-formed input must equal its rebuilt copy, and a malformed one
  // must differ from it.
  Require(SamePath(bytes, rebuilt.AsBytes()) == IsWellFormedPath(bytes));
  // PathBytes gets a pointer and no length, so only an input whose own nodes mark its end may
  // reach it.
  if (IsWellFormedPath(bytes) && size <= UINT16_MAX) {
    Require(SameBytes(PathBytes(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(data)), rebuilt.AsBytes()));
  }
  return 0;
}
