// The flash driver accepts only update files signed with the build's key for this board, and writes their image into
// the code flash, and nothing else, reading it back.
#include <ed25519.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <random>

#include "board/flash_driver/code_flash.h"
#include "board/flash_driver/flash_driver.h"
#include "platform/firmware_identity.h"
#include "platform/protocols/flash.h"
#include "platform/services.h"
#include "tests/sim/devices/flash_chip.h"
#include "tests/support/sim_board.h"

namespace {

using Seed = std::array<uint8_t, 32>;

constexpr EFI_PHYSICAL_ADDRESS kVariableStoreBase = 0xFFC00000;
constexpr size_t kVariableStoreSize = board::kCodeFlashBase - kVariableStoreBase;
constexpr size_t kIdentityOffset = offsetof(SIGNED_UPDATE_HEADER, identity);
constexpr size_t kImageOffset = sizeof(SIGNED_UPDATE_HEADER);

Seed BuildSeed() {
  std::ifstream file(UPDATE_SIGNING_KEY, std::ios::binary);
  Seed seed{};
  file.read(reinterpret_cast<char*>(seed.data()), seed.size());
  EXPECT_TRUE(file) << "the build's signing key " << UPDATE_SIGNING_KEY;
  return seed;
}

Buffer Noise(size_t size, uint32_t start) {
  std::mt19937 random(start);
  Buffer bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

struct UpdateFields {
  const char* model = gFirmwareIdentity.model;
  size_t image_length = board::kCodeFlashSize;
  UINT16 image_offset = kImageOffset;
};

// Laid out as tools/update_image.py does, version 4009.
Buffer LayOut(const Buffer& image, const UpdateFields& fields = {}) {
  SIGNED_UPDATE_HEADER header{};
  header.capsule.guid = FLASH_CAPSULE_HEADER::kGuid;
  header.capsule.file_length = static_cast<UINT32>(kImageOffset + image.size());
  header.capsule.image_offset = fields.image_offset;
  UPDATE_IDENTITY& identity = header.identity;
  std::copy(std::begin(UPDATE_IDENTITY::kMagic), std::end(UPDATE_IDENTITY::kMagic), identity.magic);
  std::strncpy(identity.model, fields.model, sizeof(identity.model));
  std::memcpy(identity.version_major, "40", 2);
  std::memcpy(identity.version_minor, "09", 2);
  std::memcpy(identity.date, "06/21/2018", 10);
  identity.image_length = static_cast<UINT32>(fields.image_length);
  Buffer file = ToBuffer(BytesOf(header));
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

void Sign(Buffer& file, const Seed& seed) {
  std::array<uint8_t, 64> secret{};
  std::array<uint8_t, 32> public_key{};
  std::copy(seed.begin(), seed.end(), secret.begin());
  crypto_sign_keypair(public_key.data(), secret.data());
  Buffer signed_message(64 + file.size() - kIdentityOffset);
  unsigned long long length = 0;
  crypto_sign(signed_message.data(), &length, file.data() + kIdentityOffset, file.size() - kIdentityOffset,
              secret.data());
  std::copy_n(signed_message.begin(), 64, file.begin() + offsetof(SIGNED_UPDATE_HEADER, signature));
}

Buffer SignedUpdate(const Buffer& image, const UpdateFields& fields = {}) {
  Buffer file = LayOut(image, fields);
  Sign(file, BuildSeed());
  return file;
}

// Each call of the progress callback sees the counter where it is then.
std::vector<UINT32> gCountsSeen;
UINT32* gCounter = nullptr;
UINTN EFIAPI RecordProgress() {
  gCountsSeen.push_back(*gCounter);
  return 0;
}
UINTN EFIAPI Ignore() { return 0; }

class FlashDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(board::FlashDriverEntry(nullptr, nullptr), EFI_SUCCESS);
    flash = LocateProtocol<FLASH_PROTOCOL>();
    ASSERT_TRUE(flash);
    gCounter = flash->info->progress;
    gCountsSeen.clear();
  }

  UINTN Check(const Buffer& file) {
    *flash->info->mode = kFlashMode;
    return flash->Check(file.data(), Ignore, kFlashBlockArgument, flash);
  }
  UINTN Flash(const Buffer& file) {
    *flash->info->mode = kFlashMode;
    return flash->Flash(file.data(), RecordProgress, kFlashBlockArgument);
  }
  std::string Error() const { return flash->info->error; }

  SimBoard machine;
  FLASH_PROTOCOL* flash = nullptr;
  const Buffer image = Noise(board::kCodeFlashSize, 1);
};

TEST_F(FlashDriverTest, TheInfoDescribesTheRunningFirmwareUntilAFilePassesCheck) {
  const FLASH_IMAGE_INFO& info = *flash->info;
  EXPECT_STREQ(info.model, gFirmwareIdentity.model);
  EXPECT_STREQ(info.version_major, gFirmwareIdentity.version_major);
  EXPECT_STREQ(info.version_minor, gFirmwareIdentity.version_minor);
  EXPECT_STREQ(info.date, gFirmwareIdentity.date);

  EXPECT_NE(Check(Noise(4096, 2)), 0u);
  EXPECT_STREQ(info.version_minor, gFirmwareIdentity.version_minor);

  Buffer file = SignedUpdate(image);
  ASSERT_EQ(Check(file), 0u);
  EXPECT_STREQ(info.model, gFirmwareIdentity.model);
  EXPECT_STREQ(info.version_major, "40");
  EXPECT_STREQ(info.version_minor, "09");
  EXPECT_STREQ(info.date, "06/21/2018");
  // The texts are the driver's own copies.
  file.assign(file.size(), 0);
  EXPECT_STREQ(info.date, "06/21/2018");

  // A refused file leaves nothing checked to describe.
  EXPECT_NE(Check(file), 0u);
  EXPECT_STREQ(info.version_minor, gFirmwareIdentity.version_minor);
  EXPECT_STREQ(info.date, gFirmwareIdentity.date);
}

TEST_F(FlashDriverTest, CheckRefusesAnyChangedByte) {
  const Buffer good = SignedUpdate(image);
  ASSERT_EQ(Check(good), 0u);
  const size_t offsets[] = {
      0,
      16,
      23,
      24,
      28,
      30,
      31,  // capsule header and padding
      32,
      95,  // signature
      96,
      104,
      128,
      132,
      136,
      148,
      152,
      156,  // identity
      160,
      161,
      kImageOffset + board::kCodeFlashSize / 2,
      good.size() - 1,  // image
  };
  for (const size_t offset : offsets) {
    Buffer changed = good;
    changed[offset] ^= 0x01;
    // A changed length makes the file shorter than it says: give it the room that it claims.
    changed.resize(std::max<size_t>(changed.size(), ReadAt<UINT32>(changed, 24).value()));
    EXPECT_NE(Check(changed), 0u) << "byte " << offset;
  }

  // The same signature in another form: its scalar half plus the group order still passes the curve equation.
  constexpr uint8_t kGroupOrder[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                       0xa2, 0xde, 0xf9, 0xde, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};
  Buffer other_form = good;
  unsigned carry = 0;
  for (size_t index = 0; index < 32; ++index) {
    uint8_t& byte = other_form[offsetof(SIGNED_UPDATE_HEADER, signature) + 32 + index];
    carry += byte + kGroupOrder[index];
    byte = static_cast<uint8_t>(carry);
    carry >>= 8;
  }
  EXPECT_NE(Check(other_form), 0u);
}

TEST_F(FlashDriverTest, CheckRefusesFilesThatAreNotThisBoardsSignedUpdates) {
  Buffer other_key = LayOut(image);
  Sign(other_key, Seed{0x42});
  EXPECT_NE(Check(other_key), 0u);
  Buffer unsigned_file = LayOut(image);
  EXPECT_NE(Check(unsigned_file), 0u);

  const struct {
    const char* what;
    Buffer file;
  } refused[] = {
      {"another model", SignedUpdate(image, {.model = "TERNA K9Z0M-W"})},
      {"a longer model", SignedUpdate(image, {.model = "TERNA K9Z0M-VX"})},
      {"a short image",
       SignedUpdate(Noise(board::kCodeFlashSize - 4096, 3), {.image_length = board::kCodeFlashSize - 4096})},
      {"a length that is not the image's", SignedUpdate(image, {.image_length = board::kCodeFlashSize - 1})},
      {"another image offset", SignedUpdate(image, {.image_offset = kImageOffset + 1})},
      {"no image", SignedUpdate({}, {.image_length = 0})},
      {"noise", Noise(board::kCodeFlashSize, 4)},
  };
  for (const auto& [what, file] : refused) EXPECT_NE(Check(file), 0u) << what;
  EXPECT_NE(flash->Check(nullptr, Ignore, kFlashBlockArgument, flash), 0u);
}

// Erasing blocks larger than the ones written would wipe what was written before.
TEST_F(FlashDriverTest, AChipWhoseBlocksDoNotTileTheCodeFlashIsNotTouched) {
  sim::FlashChip code{board::kCodeFlashBase, board::kCodeFlashSize, 64 * 1024};
  const Buffer file = SignedUpdate(image);
  ASSERT_EQ(Check(file), 0u);
  EXPECT_NE(Flash(file), 0u);
  EXPECT_EQ(Error(), "The flash chip is not of the kind that this board has.");
  EXPECT_EQ(code.EraseCount() + code.ProgramWriteCount(), 0u);
}

class FlashDriverWriteTest : public FlashDriverTest, public testing::WithParamInterface<size_t> {
 protected:
  sim::FlashChip code{board::kCodeFlashBase, board::kCodeFlashSize, GetParam()};
  sim::FlashChip variables{kVariableStoreBase, kVariableStoreSize};
};

TEST_P(FlashDriverWriteTest, FlashWritesTheImageAndNothingElseCountingDown) {
  code.Content() = Noise(board::kCodeFlashSize, 5);
  variables.Content() = Noise(kVariableStoreSize, 6);
  const Buffer stored_variables = variables.Content();
  const Buffer file = SignedUpdate(image);
  ASSERT_EQ(Check(file), 0u);
  const UINT32 start = *gCounter;
  EXPECT_EQ(start, board::kFlashStepCount);

  ASSERT_EQ(Flash(file), 0u) << Error();
  EXPECT_TRUE(code.Content() == image);
  EXPECT_TRUE(variables.Content() == stored_variables);
  EXPECT_EQ(variables.EraseCount() + variables.ProgramWriteCount(), 0u);
  // One erase for each block that the chip reports.
  EXPECT_EQ(code.EraseCount(), board::kCodeFlashSize / GetParam());
  ASSERT_EQ(gCountsSeen.size(), start);
  for (size_t call = 0; call < gCountsSeen.size(); ++call) EXPECT_EQ(gCountsSeen[call], start - call - 1);
  // The chip is readable again.
  EXPECT_EQ(hardware::ReadPhysical8(board::kCodeFlashBase), image[0]);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, FlashDriverWriteTest, testing::Values(4096, 16384));

TEST_P(FlashDriverWriteTest, FailuresSayWhyAndReturnNonZero) {
  const Buffer file = SignedUpdate(image);
  const Buffer before = Noise(board::kCodeFlashSize, 7);
  const struct {
    const char* what;
    std::function<void(sim::FlashChip&)> fault;
    std::string error;
    bool unchanged;
  } cases[] = {
      {"write protection", [](sim::FlashChip& chip) { chip.write_protected = true; },
       "The flash chip is write-protected.", true},
      {"a worn cell", [](sim::FlashChip& chip) { chip.stuck_offset = board::kCodeFlashSize / 3; },
       "The firmware read back from the flash chip differs from the file.", false},
      {"a dead chip", [](sim::FlashChip& chip) { chip.never_ready = true; }, "The flash chip stopped responding.",
       false},
  };
  for (const auto& [what, fault, error, unchanged] : cases) {
    SCOPED_TRACE(what);
    code.Content() = before;
    code.write_protected = false;
    code.stuck_offset.reset();
    code.never_ready = false;
    fault(code);
    ASSERT_EQ(Check(file), 0u);
    gCountsSeen.clear();
    EXPECT_NE(Flash(file), 0u) << what;
    EXPECT_EQ(Error(), error) << what;
    if (unchanged) EXPECT_TRUE(code.Content() == before) << what;
    EXPECT_LT(gCountsSeen.size(), board::kFlashStepCount) << what;
  }
}

TEST_P(FlashDriverWriteTest, AFileThatFailsCheckIsNeverWritten) {
  const Buffer good = SignedUpdate(image);
  Buffer other_key = LayOut(image);
  Sign(other_key, Seed{0x42});
  Buffer changed = good;
  changed[kImageOffset + 100] ^= 0x80;
  for (const Buffer* file : {&other_key, &changed}) {
    // Check passed for another file just before.
    ASSERT_EQ(Check(good), 0u);
    EXPECT_NE(Flash(*file), 0u);
    EXPECT_EQ(Error(), "The file is not a signed firmware update for this board.");
  }
  EXPECT_EQ(code.EraseCount() + code.ProgramWriteCount(), 0u);
  EXPECT_TRUE(gCountsSeen.empty());
}

}  // namespace
