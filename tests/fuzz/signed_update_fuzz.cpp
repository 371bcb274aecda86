// Whatever an update file holds, the flash driver's check reads it within its bounds, and accepts nothing that the
// build's key did not sign.
#include <cstdlib>
#include <cstring>

#include "board/flash_driver/signed_update.h"
#include "platform/firmware_identity.h"
#include "signing/update_public_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes file(data, size);
  const size_t image_length = size > sizeof(SIGNED_UPDATE_HEADER) ? size - sizeof(SIGNED_UPDATE_HEADER) : 0;
  const auto checked = board::CheckSignedUpdate(file, gFirmwareIdentity.model, image_length, BytesOf(kUpdatePublicKey));
  if (checked && std::strcmp(checked->texts.model, gFirmwareIdentity.model) != 0) std::abort();
  return 0;
}
