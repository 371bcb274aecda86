#include "tests/support/sim_board.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "board/console_control/console_control.h"
#include "board/events.h"
#include "board/fast_boot/fast_boot.h"
#include "board/image_resources/image_resources.h"
#include "board/key_code_input/key_code_input.h"
#include "board/memory_profile/memory_profile.h"
#include "board/pointer/pointer.h"
#include "board/sensors/sensors.h"
#include "board/settings/settings.h"
#include "board/setup_forms/setup_forms.h"
#include "driver/entry.h"
#include "engine/setup_data.h"
#include "platform/variables.h"
#include "resources/fonts.h"
#include "resources/images.h"

namespace {

constexpr EFI_GUID kProductFile = Guid("0A7A81EF-4F92-4F6A-85CD-F22886FE3843");

Buffer GeneratedFile(const std::string& name) {
  std::ifstream file(BUILD_DIR "/generated/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("the build has not made " + name);
  return {std::istreambuf_iterator<char>(file), {}};
}

struct BoardDriver {
  BoardPart part;
  sim::ImageEntry entry;
  std::vector<sim::Section> sections;
};

// In the order in which they start.
std::vector<BoardDriver> BoardDrivers() {
  return {
      {BoardPart::Settings,
       board::SettingsEntry,
       {sim::FreeformSection(board::kStandardDefaultsSectionGuid, GeneratedFile("setup_data/standard_defaults.bin")),
        sim::FreeformSection(board::kManufacturingDefaultsSectionGuid,
                             GeneratedFile("setup_data/manufacturing_defaults.bin"))}},
      {BoardPart::SetupForms, board::SetupFormsEntry},
      {BoardPart::ConsoleControl, board::ConsoleControlEntry},
      {BoardPart::KeyCodeInput, board::KeyCodeInputEntry},
      {BoardPart::FastBoot, board::FastBootEntry},
      {BoardPart::ImageResources, board::ImageResourcesEntry},
      {BoardPart::PointerDriver, board::PointerEntry},
      {BoardPart::Sensors, board::SensorsEntry},
      {BoardPart::MemoryProfile, board::MemoryProfileEntry},
  };
}

sim::FirmwareFile DataFile(const EFI_GUID& name, Buffer data) {
  return {name, {{EFI_SECTION_RAW, std::move(data)}}, EFI_FV_FILETYPE_FREEFORM};
}

void Require(EFI_STATUS status, const char* what) {
  if (EFI_ERROR(status)) throw std::runtime_error(std::string("cannot ") + what);
}

}  // namespace

SimBoard::SimBoard(std::set<BoardPart> without, std::vector<sim::Resolution> modes)
    : setup_data(GeneratedFile("setup_data/setup_data.bin")), string_package(GeneratedFile("resources/strings.hii")) {
  if (!without.contains(BoardPart::TextConsole)) text.emplace();
  if (!without.contains(BoardPart::Keyboard)) keyboard.emplace();
  if (!without.contains(BoardPart::Graphics)) screen.emplace(std::move(modes));
  if (!without.contains(BoardPart::Tablet)) pointer.emplace();

  firmware.AddFile(DataFile(kDefaultImagePackageGuid, GeneratedFile("image_package.bin")));
  if (!without.contains(BoardPart::Fonts)) {
    for (const EFI_GUID& font : kFontFileGuids) firmware.AddFile(DataFile(font, ToBuffer(BuiltInFont())));
  }

  for (const BoardDriver& driver : BoardDrivers()) {
    if (without.contains(driver.part)) continue;
    const EFI_GUID file = {0xB0A2D, static_cast<UINT16>(driver.part)};
    Require(firmware.LoadDriver(driver.entry, {file, driver.sections}), "start a driver of the board");
  }
  if (pointer) pointer->Connect();
}

void SimBoard::PowerOn() {
  Require(LoadProduct(), "start the product");
  AnnounceConsoles();
}

EFI_STATUS SimBoard::LoadProduct() {
  sim::FirmwareFile file = {kProductFile};
  if (!setup_data.empty()) file.sections.push_back(sim::FreeformSection(kSetupDataSectionGuid, setup_data));
  return firmware.LoadDriver(SetupEngineEntry, file, string_package);
}

void SimBoard::AnnounceConsoles() { board::AnnounceConsoles(); }

void SimBoard::SetLogoMode(LogoMode mode) {
  UINT32 attributes = kStoredBootTime;
  const Buffer stored = ReadVariable(kEngineSettingsName, kEngineSettingsGuid, &attributes).value_or(Buffer{});
  auto settings = ReadAt<ENGINE_SETTINGS_VARIABLE>(stored).value_or(ENGINE_SETTINGS_VARIABLE{});
  settings.logo_mode = mode;
  Require(WriteVariable(kEngineSettingsName, kEngineSettingsGuid, attributes, BytesOf(settings)), "set the logo mode");
}

POST_SERVICES_PROTOCOL& SimBoard::Post() {
  auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!post) throw std::runtime_error("the POST services are not installed");
  return *post;
}
