// A whole board on the simulated firmware: consoles, HII, the board's drivers, and the product loaded from its firmware
// file with the texts and the setup data that the build made.
//
//   SimBoard machine;
//   machine.SetLogoMode(LogoMode::Text);  // Variables, disks and other drivers go in while it is off.
//   machine.PowerOn();
//   machine.Post().RunPostFlow();
#pragma once

#include <optional>
#include <set>

#include "platform/protocols/post_services.h"
#include "platform/variables/engine_settings.h"
#include "tests/sim/devices/graphics_console.h"
#include "tests/sim/devices/keyboard.h"
#include "tests/sim/devices/pointer.h"
#include "tests/sim/devices/text_console.h"
#include "tests/sim/firmware.h"
#include "tests/sim/hii/hii.h"

// What a board may lack. The drivers among them have a row in the table of sim_board.cpp.
enum class BoardPart {
  TextConsole,
  Keyboard,
  Graphics,
  Settings,
  ConsoleControl,
  KeyCodeInput,
  FastBoot,
  SetupForms,
  ImageResources,
  Fonts,
  Tablet,
  PointerDriver,
  Sensors,
  MemoryProfile
};

class SimBoard {
 public:
  // Starts the devices and the board's drivers, so that the factory settings are in place and can be changed.
  explicit SimBoard(std::set<BoardPart> without = {},
                    std::vector<sim::Resolution> modes = {
                        {800, 600}, {640, 480}, {1024, 768}, {1280, 1024}, {1920, 1080}});

  // Loads the product and announces the consoles, as the boot manager does before it calls the POST flow.
  void PowerOn();

  // The two halves of PowerOn.
  EFI_STATUS LoadProduct();
  void AnnounceConsoles();

  void SetLogoMode(LogoMode mode);

  // The installed protocol; throws when there is none.
  POST_SERVICES_PROTOCOL& Post();

  sim::Firmware firmware;
  sim::Hii hii;
  std::optional<sim::TextConsole> text;
  std::optional<sim::Keyboard> keyboard;
  std::optional<sim::GraphicsConsole> screen;
  std::optional<sim::Pointer> pointer;

  // What goes into the product's file when it is loaded. An empty one is left out.
  Buffer setup_data;
  Buffer string_package;
};
