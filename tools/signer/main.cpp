// Keeps the key that signs this board's update files, and signs them.
//
//   update_signer seed <seed>              makes a new signing key, unless the file is there already
//   update_signer public <seed> <header>   writes the C++ header of its public half, for the flash driver
//   update_signer sign <seed> <file>       signs an update file that is laid out in full, in place
//
// A key is the 32-byte Ed25519 seed. Only its owner may read the file.
#include <ed25519.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/protocols/flash.h"

namespace {

constexpr size_t kSeedSize = 32;
constexpr size_t kPublicKeySize = 32;
constexpr size_t kSecretKeySize = 64;  // The seed, then the public key.
constexpr size_t kSignatureSize = sizeof(SIGNED_UPDATE_HEADER::signature);
constexpr size_t kSignatureOffset = offsetof(SIGNED_UPDATE_HEADER, signature);
constexpr size_t kSignedOffset = offsetof(SIGNED_UPDATE_HEADER, identity);
constexpr size_t kFileLengthOffset = offsetof(FLASH_CAPSULE_HEADER, file_length);
constexpr mode_t kOwnerOnly = 0600;

using Seed = std::array<unsigned char, kSeedSize>;
using SecretKey = std::array<unsigned char, kSecretKeySize>;
using PublicKey = std::array<unsigned char, kPublicKeySize>;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "update_signer: %s\n", message.c_str());
  std::exit(EXIT_FAILURE);
}

std::optional<std::vector<unsigned char>> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<unsigned char> content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return content;
}

void WriteAll(int descriptor, const unsigned char* data, size_t size, const char* path) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail(std::string("cannot write ") + path + ": " + std::strerror(errno));
    data += written;
    size -= static_cast<size_t>(written);
  }
}

Seed ReadSeed(const char* path) {
  const auto content = ReadFile(path);
  if (!content) Fail(std::string("cannot read the signing key ") + path);
  if (content->size() != kSeedSize) Fail(std::string(path) + " is not a signing key: it must hold 32 bytes");
  Seed seed;
  std::copy(content->begin(), content->end(), seed.begin());
  return seed;
}

struct KeyPair {
  SecretKey secret;
  PublicKey public_key;
};

KeyPair Derive(const Seed& seed) {
  KeyPair pair{};
  std::copy(seed.begin(), seed.end(), pair.secret.begin());
  crypto_sign_keypair(pair.public_key.data(), pair.secret.data());
  return pair;
}

void MakeSeed(const char* path) {
  struct stat existing;
  if (stat(path, &existing) == 0) {
    ReadSeed(path);  // Keep a key that is there; refuse a file that is not one.
    return;
  }
  Seed seed;
  std::ifstream random("/dev/urandom", std::ios::binary);
  if (!random.read(reinterpret_cast<char*>(seed.data()), seed.size())) Fail("cannot read /dev/urandom");
  const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
  if (descriptor < 0) Fail(std::string("cannot create ") + path + ": " + std::strerror(errno));
  WriteAll(descriptor, seed.data(), seed.size(), path);
  if (close(descriptor) != 0) Fail(std::string("cannot write ") + path);
}

std::string PublicKeyHeader(const PublicKey& key) {
  std::string text =
      "// The public half of the key that signs this board's update files. Written by the build from its signing "
      "key.\n#pragma once\n\n#include <cstdint>\n\ninline constexpr uint8_t kUpdatePublicKey[32] = {";
  for (size_t index = 0; index < key.size(); ++index) {
    char byte[8];
    std::snprintf(byte, sizeof(byte), "%s0x%02x", index == 0 ? "" : ", ", key[index]);
    text += byte;
  }
  return text + "};\n";
}

// Leaves an unchanged header alone, so that nothing is compiled again for it.
void WritePublicKey(const char* seed_path, const char* header_path) {
  const std::string header = PublicKeyHeader(Derive(ReadSeed(seed_path)).public_key);
  const auto existing = ReadFile(header_path);
  if (existing && std::string_view(reinterpret_cast<const char*>(existing->data()), existing->size()) == header) {
    return;
  }
  std::ofstream file(header_path, std::ios::binary | std::ios::trunc);
  if (!file.write(header.data(), header.size()) || !file.flush()) Fail(std::string("cannot write ") + header_path);
}

void Sign(const char* seed_path, const char* file_path) {
  const KeyPair key = Derive(ReadSeed(seed_path));
  const auto content = ReadFile(file_path);
  if (!content) Fail(std::string("cannot read ") + file_path);
  if (content->size() < sizeof(SIGNED_UPDATE_HEADER)) Fail(std::string(file_path) + " is too short for an update");
  UINT32 file_length;
  std::memcpy(&file_length, content->data() + kFileLengthOffset, sizeof(file_length));
  if (file_length != content->size()) {
    Fail(std::string(file_path) + " is not laid out in full: its header gives another length than the file's");
  }

  // The library signs a copy of the message that follows the signature; only the signature is kept.
  const size_t message_length = content->size() - kSignedOffset;
  std::vector<unsigned char> signed_message(kSignatureSize + message_length);
  unsigned long long signed_length = 0;
  crypto_sign(signed_message.data(), &signed_length, content->data() + kSignedOffset, message_length,
              key.secret.data());
  if (crypto_sign_verify(signed_message.data(), content->data() + kSignedOffset, message_length,
                         key.public_key.data()) != 0) {
    Fail("the signature does not verify");
  }

  const int descriptor = open(file_path, O_WRONLY | O_CLOEXEC);
  if (descriptor < 0 || lseek(descriptor, kSignatureOffset, SEEK_SET) != static_cast<off_t>(kSignatureOffset)) {
    Fail(std::string("cannot open ") + file_path + " for writing");
  }
  WriteAll(descriptor, signed_message.data(), kSignatureSize, file_path);
  if (close(descriptor) != 0) Fail(std::string("cannot write ") + file_path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "seed" && argc == 3) {
    MakeSeed(argv[2]);
  } else if (command == "public" && argc == 4) {
    WritePublicKey(argv[2], argv[3]);
  } else if (command == "sign" && argc == 4) {
    Sign(argv[2], argv[3]);
  } else {
    Fail("usage: update_signer seed <seed> | public <seed> <header> | sign <seed> <update file>");
  }
  return EXIT_SUCCESS;
}
