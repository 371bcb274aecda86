// What makes an update file acceptable to this board: laid out as SIGNED_UPDATE_HEADER and a whole code flash image,
// for this board's model, and signed with the key whose public half the build compiled in.
#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"
#include "platform/protocols/flash.h"

namespace board {

// What a signed update says it is, as NUL-terminated texts.
struct UpdateTexts {
  CHAR8 model[sizeof(UPDATE_IDENTITY::model) + 1];
  CHAR8 version_major[sizeof(UPDATE_IDENTITY::version_major) + 1];
  CHAR8 version_minor[sizeof(UPDATE_IDENTITY::version_minor) + 1];
  CHAR8 date[sizeof(UPDATE_IDENTITY::date) + 1];
};

struct CheckedUpdate {
  UpdateTexts texts;
  Bytes image;  // The code flash image, within the file.
};

// The length that the file's own header gives, read from its first 28 bytes. Check and Flash get no length, so this
// is how far they may read; the caller has made sure that the file is that long.
UINT32 DeclaredFileLength(const void* file);

// `file` is the whole file, as long as it says. Accepted only when it is for `model`, holds an image of
// `image_length` bytes and its signature verifies with `public_key` (32 bytes).
std::optional<CheckedUpdate> CheckSignedUpdate(Bytes file, const CHAR8* model, size_t image_length, Bytes public_key);

}  // namespace board
