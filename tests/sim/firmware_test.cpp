// What the simulated firmware can do that real firmware cannot.
#include "tests/sim/firmware.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/owners.h"
#include "platform/uefi/loaded_image.h"
#include "platform/variables.h"
#include "tests/sim/power_cycle.h"

namespace {

using sim::Outcome;

constexpr EFI_GUID kVendor = Guid("91D4F07B-2E68-4C3A-B5D1-7A0C63E8F245");

TEST(SimulatedFirmware, StartedCodeTakesTurnsWithTheTest) {
  sim::Firmware firmware;
  int seconds = 0;
  bool stop = false;
  firmware.Start([&] {
    while (!stop) {
      gBS->Stall(1'000'000);
      ++seconds;
    }
  });
  firmware.RunFor(2500ms);
  EXPECT_EQ(seconds, 2);
  EXPECT_EQ(firmware.Now(), 2500ms);
  EXPECT_TRUE(firmware.RunUntil([&] { return seconds == 5; }));
  EXPECT_EQ(firmware.Finish(10s), Outcome::Running);
  stop = true;
  EXPECT_EQ(firmware.Finish(), Outcome::Returned);
}

TEST(SimulatedFirmware, BusyLoopsSeeTimePass) {
  sim::Firmware firmware;
  Event event;
  event.Create(0);
  const std::function<void()> turns[] = {hardware::Idle, hardware::ReadTimeStampCounter, [&] { event.Check(); }};
  for (const auto& turn : turns) {
    bool due = false;
    firmware.After(5ms, [&] { due = true; });
    for (int i = 0; i < 100'000 && !due; ++i) turn();
    ASSERT_TRUE(due);
  }
}

TEST(SimulatedFirmware, ResetAndHaltHandControlBackForGood) {
  const std::pair<void (*)(), Outcome> endings[] = {
      {hardware::Halt, Outcome::Halted},
      {[] { gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr); }, Outcome::WarmReset},
      {[] { gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr); }, Outcome::Shutdown},
      {[] { hardware::WritePort8(hardware::kResetControlPort, 0x0E); }, Outcome::ColdReset},
  };
  for (const auto& ending : endings) {
    sim::PowerCycle([&] {
      sim::Firmware firmware;
      firmware.Start([&] {
        ending.first();
        ADD_FAILURE() << "ran on";
      });
      firmware.RunFor(1s);
      EXPECT_EQ(firmware.Finish(), ending.second);
    });
  }
}

TEST(SimulatedFirmware, OnlyStoredVariablesAndFailuresOutliveAPowerCycle) {
  EXPECT_NONFATAL_FAILURE(sim::PowerCycle([] { _exit(EXIT_FAILURE); }), "the power-on failed");
  sim::PowerCycle([] {
    sim::Firmware firmware;
    WriteVariable(u"Stored", kVendor, kStoredBootTime, Buffer{1, 2});
    WriteVariable(u"Volatile", kVendor, kVolatileRuntime, Buffer{3});
  });
  sim::Firmware firmware;
  EXPECT_EQ(ReadVariable(u"Stored", kVendor), (Buffer{1, 2}));
  EXPECT_EQ(ReadVariable(u"Volatile", kVendor), std::nullopt);
}

TEST(SimulatedFirmware, InjectedFailuresChangeNothing) {
  sim::Firmware firmware;
  const size_t blocks = firmware.PoolBlocks();
  firmware.FailAllocation(2);
  const auto first = AllocatePool(1), second = AllocatePool(1), third = AllocatePool(1);
  EXPECT_TRUE(first && !second && third);
  EXPECT_EQ(firmware.PoolBlocks(), blocks + 2);

  firmware.PresetVariable({u"A", kVendor, kStoredRuntime, {1}});
  firmware.FilterWrites([](const sim::Variable&) { return EFI_DEVICE_ERROR; });
  EXPECT_EQ(WriteVariable(u"A", kVendor, kStoredRuntime, Buffer{2}), EFI_DEVICE_ERROR);
  EXPECT_EQ(DeleteVariable(u"A", kVendor), EFI_DEVICE_ERROR);
  EXPECT_EQ(ReadVariable(u"A", kVendor), Buffer{1});
  EXPECT_TRUE(firmware.VariableWrites().empty());
}

TEST(SimulatedFirmware, FailedDriverIsUnloadedAndALoaderEndsTheRun) {
  sim::Firmware firmware;
  EXPECT_EQ(firmware.LoadDriver([](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_ABORTED; }), EFI_ABORTED);
  EXPECT_TRUE(HandlesWith(EFI_LOADED_IMAGE_PROTOCOL::kGuid).empty());

  const Buffer file = firmware.MakeApplication("loader");
  const auto boot = [&](EFI_HANDLE self, EFI_SYSTEM_TABLE*) {
    EFI_HANDLE loader = nullptr;
    gBS->LoadImage(false, self, nullptr, file.data(), file.size(), &loader);
    return gBS->StartImage(loader, nullptr, nullptr);
  };
  EXPECT_EQ(firmware.Run([&] { firmware.LoadDriver(boot); }), Outcome::Booted);
  ASSERT_EQ(firmware.ImageStarts().size(), 1u);
  EXPECT_EQ(firmware.ImageStarts()[0].name, "loader");
}

TEST(SimulatedFirmwareDeathTest, MisuseAndHangsEndTheProcess) {
  sim::Firmware firmware;
  Event never;
  never.Create(0);
  const EFI_EVENT event = never.Get();
  UINTN index = 0;
  EXPECT_DEATH(AllocatePool(3).get()[3] = 1, "heap-buffer-overflow");
  EXPECT_DEATH(gBS->FreePool(&index), "not a live pool buffer");
  EXPECT_DEATH((never.Close(), gBS->SignalEvent(event)), "closed");
  EXPECT_DEATH(gBS->RestoreTPL(TPL_NOTIFY), "RestoreTPL");
  EXPECT_DEATH((gBS->RaiseTPL(TPL_HIGH_LEVEL), AllocatePool(1)), "AllocatePool at task priority 31");
  EXPECT_DEATH(gBS->WaitForEvent(1, &event, &index), "waits for ever");
}

}  // namespace
