#include "board/flash_driver/signed_update.h"

#include <ed25519.h>

#include <algorithm>
#include <cstring>

namespace board {
namespace {

constexpr size_t kSignedOffset = offsetof(SIGNED_UPDATE_HEADER, identity);
constexpr size_t kImageOffset = sizeof(SIGNED_UPDATE_HEADER);
constexpr size_t kPublicKeySize = 32;

// Bytes before the signed part carry nothing but the header's fields: the rest must be as the layout tool writes it,
// so that no byte of an accepted file can be changed.
bool AllZero(Bytes bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; });
}

template <size_t Size>
void CopyText(CHAR8 (&to)[Size], const CHAR8 (&from)[Size - 1]) {
  std::memcpy(to, from, Size - 1);
  to[Size - 1] = '\0';
}

// The order of the curve's base point, little-endian. A signature's second half is a scalar below it.
constexpr uint8_t kGroupOrder[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                     0xa2, 0xde, 0xf9, 0xde, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};

// The library checks only the scalar's top bits, so that the scalar plus the order would verify as well: a file with
// its signature changed so would be accepted. Only the one canonical form is.
bool IsCanonicalScalar(const UINT8 (&signature)[64]) {
  for (size_t index = sizeof(kGroupOrder); index-- > 0;) {
    const uint8_t byte = signature[sizeof(kGroupOrder) + index];
    if (byte != kGroupOrder[index]) return byte < kGroupOrder[index];
  }
  return false;
}

bool SameText(const CHAR8* field, size_t size, const CHAR8* text) {
  const size_t length = strnlen(field, size);
  return length == std::strlen(text) && std::memcmp(field, text, length) == 0;
}

}  // namespace

UINT32 DeclaredFileLength(const void* file) {
  UINT32 length;
  std::memcpy(&length, static_cast<const uint8_t*>(file) + offsetof(FLASH_CAPSULE_HEADER, file_length), sizeof(length));
  return length;
}

std::optional<CheckedUpdate> CheckSignedUpdate(Bytes file, const CHAR8* model, size_t image_length, Bytes public_key) {
  ByteReader in(file);
  const auto header = in.Read<SIGNED_UPDATE_HEADER>();
  const Bytes image = in.Rest();
  if (!in.Ok() || public_key.size() != kPublicKeySize) return std::nullopt;

  const FLASH_CAPSULE_HEADER& capsule = header.capsule;
  const UPDATE_IDENTITY& identity = header.identity;
  const bool laid_out =
      capsule.guid == FLASH_CAPSULE_HEADER::kGuid && capsule.file_length == file.size() &&
      capsule.image_offset == kImageOffset && AllZero(capsule.unread) && AllZero(header.padding) &&
      std::equal(std::begin(identity.magic), std::end(identity.magic), std::begin(UPDATE_IDENTITY::kMagic));
  if (!laid_out || identity.image_length != image_length || image.size() != image_length) return std::nullopt;
  if (!SameText(identity.model, sizeof(identity.model), model)) return std::nullopt;

  const Bytes signed_part = file.subspan(kSignedOffset);
  if (!IsCanonicalScalar(header.signature) ||
      crypto_sign_verify(header.signature, signed_part.data(), signed_part.size(), public_key.data()) != 0) {
    return std::nullopt;
  }

  CheckedUpdate checked{.image = image};
  CopyText(checked.texts.model, identity.model);
  CopyText(checked.texts.version_major, identity.version_major);
  CopyText(checked.texts.version_minor, identity.version_minor);
  CopyText(checked.texts.date, identity.date);
  return checked;
}

}  // namespace board
