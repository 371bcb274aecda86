#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/owners.h"
#include "tests/sim/devices/disk.h"
#include "tests/sim/devices/graphics_console.h"
#include "tests/sim/devices/keyboard.h"
#include "tests/sim/devices/text_console.h"
#include "tests/sim/firmware.h"

namespace {

using testing::ElementsAre;

struct Devices : testing::Test {
  sim::Firmware firmware;
};

TEST_F(Devices, TextWrapsAndScrolls) {
  const sim::TextConsole text;
  auto* out = gST->ConOut;
  out->OutputString(out, u"top\r\n\uFFF1設定\uFFF0 menu");
  EXPECT_EQ(text.Find(u"menu"), (sim::TextConsole::Position{5, 1})) << text.Dump();

  out->SetAttribute(out, EFI_YELLOW | EFI_BACKGROUND_BLUE);
  EXPECT_EQ(out->SetCursorPosition(out, 80, 0), EFI_UNSUPPORTED);
  out->SetCursorPosition(out, 78, 24);
  out->OutputString(out, u"abc");
  EXPECT_EQ(text.Row(0), u"設定 menu");
  EXPECT_EQ(text.Row(24), u"c");
  EXPECT_EQ(text.At({79, 23}).attribute, EFI_YELLOW | EFI_BACKGROUND_BLUE);
  EXPECT_TRUE(text.Showed(u"top") && !text.Shows(u"top"));

  EXPECT_EQ(out->SetMode(out, 1), EFI_UNSUPPORTED);
  EXPECT_EQ(out->SetMode(out, 2), EFI_SUCCESS);
  EXPECT_EQ(text.Rows(), 31u);
  EXPECT_FALSE(text.Shows(u"menu"));
}

TEST_F(Devices, ScriptedKeysOutliveAResetAndEndAWait) {
  sim::Keyboard keyboard;
  keyboard.Type(u"lost");
  keyboard.PressAfter(2s, sim::key::Control(u'c'));
  keyboard.PressSlowly({sim::key::F(10)});
  gST->ConIn->Reset(gST->ConIn, false);

  const auto next = [] {
    UINTN index = 0;
    EFI_INPUT_KEY key{};
    EXPECT_EQ(gST->ConIn->ReadKeyStroke(gST->ConIn, &key), EFI_NOT_READY);
    gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
    gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
    return key;
  };
  EXPECT_EQ(next().UnicodeChar, 3);
  EXPECT_EQ(next().ScanCode, SCAN_F10);
  EXPECT_EQ(keyboard.Pending(), 0u);
}

TEST_F(Devices, KeyListenersHearOnlyTheirShiftState) {
  sim::Keyboard keyboard;
  auto* input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  static int heard = 0;
  struct Listener {
    static EFI_STATUS EFIAPI Hear(EFI_KEY_DATA*) {
      ++heard;
      return EFI_SUCCESS;
    }
  };
  const EFI_KEY_DATA alt_x{{SCAN_NULL, u'x'}, {EFI_SHIFT_STATE_VALID | EFI_LEFT_ALT_PRESSED}};
  void* registration = nullptr;
  input->RegisterKeyNotify(input, &alt_x, Listener::Hear, &registration);
  keyboard.Press(u'x');
  keyboard.Press(sim::key::Alt(u'x'));
  input->UnregisterKeyNotify(input, registration);
  keyboard.Press(sim::key::Alt(u'x'));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(keyboard.Pending(), 3u);
}

TEST_F(Devices, BltHonoursStrideOverlapAndTheEdgeOfTheScreen) {
  sim::GraphicsConsole screen;
  auto* gop = screen.Protocol();
  sim::GraphicsConsole::Pixel picture[3][3] = {{{1}, {2}, {3}}, {{4}, {5}, {6}}, {{7}, {8}, {9}}};
  gop->Blt(gop, picture[0], EfiBltBufferToVideo, 1, 1, 10, 20, 2, 2, sizeof(picture[0]));
  gop->Blt(gop, nullptr, EfiBltVideoToVideo, 10, 20, 10, 21, 2, 2, 0);
  EXPECT_THAT((std::array{screen.ColorAt(11, 20), screen.ColorAt(11, 21), screen.ColorAt(11, 22)}),
              ElementsAre(6, 6, 9));
  gop->Blt(gop, picture[0], EfiBltVideoToBltBuffer, 10, 22, 2, 0, 1, 1, sizeof(picture[0]));
  EXPECT_EQ(picture[0][2].Blue, 8);

  EXPECT_EQ(gop->Blt(gop, picture[0], EfiBltVideoFill, 0, 0, 790, 590, 10, 10, 0), EFI_SUCCESS);
  EXPECT_EQ(gop->Blt(gop, picture[0], EfiBltVideoFill, 0, 0, 790, 0, 11, 10, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gop->Blt(gop, picture[0], EfiBltVideoFill, 0, 0, SIZE_MAX, 0, 2, 1, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(screen.Count(1), 100u);
}

std::vector<std::u16string> NamesIn(EFI_FILE_PROTOCOL* directory) {
  std::vector<std::u16string> names;
  for (UINTN size = 0; directory->Read(directory, &size, nullptr) == EFI_BUFFER_TOO_SMALL; size = 0) {
    const auto info = AllocatePool<EFI_FILE_INFO>(size);
    directory->Read(directory, &size, info.get());
    names.push_back(info->FileName);
  }
  return names;
}

TEST_F(Devices, DiskIsFoundByItsPathAndHoldsFiles) {
  sim::Disk disk({.bus = sim::Bus::Usb, .capacity = 1024});
  disk.Files().AddFile(u"\\EFI\\one.txt", Buffer{1, 2, 3});
  const DevicePath path = disk.PathTo(u"\\EFI\\one.txt");
  const auto* rest = path.Get();
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->LocateDevicePath(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, &rest, &handle), EFI_SUCCESS);
  auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle);
  EFI_FILE_PROTOCOL *root, *directory, *file;
  volume->OpenVolume(volume, &root);
  ASSERT_EQ(root->Open(root, &directory, u"efi", EFI_FILE_MODE_READ, 0), EFI_SUCCESS);

  Buffer data(600);
  UINTN size = data.size();
  ASSERT_EQ(directory->Open(directory, &file, u"..\\EFI\\ONE.TXT", EFI_FILE_MODE_READ, 0), EFI_SUCCESS);
  file->Read(file, &size, data.data());
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(file->Write(file, &size, data.data()), EFI_ACCESS_DENIED);
  file->Close(file);

  constexpr UINT64 kCreate = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE;
  EXPECT_EQ(root->Open(root, &file, u"absent\\two", kCreate, 0), EFI_NOT_FOUND);
  ASSERT_EQ(directory->Open(directory, &file, u"two", kCreate, 0), EFI_SUCCESS);
  EXPECT_EQ(file->Write(file, &(size = 600), data.data()), EFI_VOLUME_FULL);
  EXPECT_EQ(file->Write(file, &(size = 2), data.data()), EFI_SUCCESS);
  EXPECT_EQ(disk.Files().Content(u"\\EFI\\two"), (Buffer{1, 2}));
  EXPECT_THAT(NamesIn(directory), ElementsAre(u".", u"..", u"one.txt", u"two"));
  EXPECT_EQ(file->Delete(file), EFI_SUCCESS);
  EXPECT_FALSE(disk.Files().Content(u"\\EFI\\two"));
  EXPECT_EQ(disk.Files().OpenCount(), 2u);

  disk.Unplug();
  EXPECT_TRUE(HandlesWith(EFI_BLOCK_IO_PROTOCOL::kGuid).empty());
}

}  // namespace
