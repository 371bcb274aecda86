#include "boot/driver_health.h"

#include "engine/device_names.h"
#include "engine/setup_data.h"
#include "engine/text/hii_strings.h"
#include "platform/device_path.h"
#include "platform/owners.h"
#include "platform/print.h"
#include "platform/protocols/post_services.h"
#include "platform/text.h"
#include "platform/uefi/component_name.h"
#include "platform/variables.h"
#include "platform/variables/item_counts.h"
#include "resources/string_ids.h"

namespace {

using Health = EFI_DRIVER_HEALTH_PROTOCOL;
using Names = EFI_COMPONENT_NAME2_PROTOCOL;

constexpr size_t kMostMessages = 15;
constexpr UINT8 kConfirmed = 0;
constexpr const CHAR16* kStatusTexts[] = {u"Healthy", u"Repair Required",    u"Configuration Required",
                                          u"Failed",  u"Reconnect Required", u"Reboot Required"};

EFI_HANDLE gHealthDriverHandle = nullptr;

struct Report {
  EFI_DRIVER_HEALTH_STATUS status{};
  EFI_HII_HANDLE form = nullptr;
  PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> messages{};
};

// The protocol is looked up each time, since a driver can go away while the setup shows it.
std::optional<Report> AskHealth(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child = nullptr) {
  auto* health = HandleProtocol<Health>(driver);
  Report report;
  EFI_DRIVER_HEALTH_HII_MESSAGE* messages = nullptr;
  if (!health ||
      EFI_ERROR(health->GetHealthStatus(health, controller, child, &report.status, &messages, &report.form))) {
    return std::nullopt;
  }
  report.messages.reset(messages);
  return report;
}

bool Repair(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child = nullptr) {
  auto* health = HandleProtocol<Health>(driver);
  return health && !EFI_ERROR(health->Repair(health, controller, child, nullptr));
}

EFI_HANDLE DriverAt(size_t index) {
  const auto drivers = HandlesWith(Health::kGuid);
  return index < drivers.size() ? drivers[index] : nullptr;
}

// The driver's name for a controller or, without one, for itself, in the first of its languages.
std::optional<std::u16string> AskName(EFI_HANDLE driver, EFI_HANDLE controller = nullptr, EFI_HANDLE child = nullptr) {
  auto* names = HandleProtocol<Names>(driver);
  if (!names) return std::nullopt;
  const auto languages = BoundedText(names->SupportedLanguages);
  const std::string language(languages.substr(0, languages.find(';')));
  const CHAR16* name = nullptr;
  const EFI_STATUS status = controller ? names->GetControllerName(names, controller, child, language.c_str(), &name)
                                       : names->GetDriverName(names, language.c_str(), &name);
  if (EFI_ERROR(status) || !name) return std::nullopt;
  return name;
}

std::u16string WithStatus(const std::u16string& name, EFI_DRIVER_HEALTH_STATUS status) {
  return status < std::size(kStatusTexts) ? Format(u"%s     %s", name, kStatusTexts[status]) : name;
}

UINTN Number(EFI_HANDLE handle) { return reinterpret_cast<UINTN>(handle); }

// Whether the user confirmed.
bool ShowBox(POST_SERVICES_PROTOCOL& post, const std::u16string& text, UINT8 type) {
  UINT8 answer = UINT8_MAX;
  const EFI_STATUS status =
      post.ShowPostMessageBox(EngineText(str::kDriverHealth).c_str(), text.c_str(), type, &answer);
  return !EFI_ERROR(status) && answer == kConfirmed;
}

void ShowMessages(POST_SERVICES_PROTOCOL& post, const Report& report) {
  const EFI_DRIVER_HEALTH_HII_MESSAGE* messages = report.messages.get();
  std::u16string text;
  for (size_t i = 0; messages && i < kMostMessages && messages[i].HiiHandle; ++i) {
    if (messages[i].StringId == kInvalidStringId) continue;
    if (const auto line = GetHiiString(messages[i].HiiHandle, messages[i].StringId)) text += *line + u'\n';
  }
  if (!text.empty()) ShowBox(post, text, kMessageBoxOk);
}

void LeadToForm(CONTROL_INFO& control, EFI_HII_HANDLE form) {
  const auto page = std::ranges::find(gSetupData.pages, form, &PAGE_INFO::hii_handle);
  if (page == gSetupData.pages.end()) return;
  control.destination = page->id;
  page->flags &= ~PAGE_FLAG_EXCLUDED;
  page->parent_id = control.page_id;
}

void RepairAllAndReset() {
  for (const auto& node : std::exchange(gHealthControllerList, {})) {
    if (node.status == EfiDriverHealthStatusRepairRequired) Repair(gHealthDriverHandle, node.controller, node.child);
  }
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// Who has opened a protocol of `handle` as its driver or for a child.
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> DriversOf(EFI_HANDLE handle) {
  EFI_GUID** protocols = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, &protocols, &count))) return {};
  const PoolPtr<EFI_GUID*> owner(protocols);
  std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> drivers;
  for (const EFI_GUID* protocol : std::span(protocols, count)) {
    for (const auto& user : ProtocolUsers(handle, *protocol)) {
      if (user.Attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER))
        drivers.push_back(user);
    }
  }
  return drivers;
}

// Whether `to` is reached from `from` by going from each handle to those who drive it.
bool LeadsTo(EFI_HANDLE from, EFI_HANDLE to) {
  std::vector<EFI_HANDLE> reached;
  reached.push_back(from);
  for (size_t next = 0; next < reached.size(); ++next) {
    for (const auto& user : DriversOf(reached[next])) {
      if (user.AgentHandle == to || user.ControllerHandle == to) return true;
      if (std::ranges::count(reached, user.AgentHandle) == 0) reached.push_back(user.AgentHandle);
    }
  }
  return false;
}

// The health protocol may sit on a device above the controller, or, as usual, on the controller's driver. Of
// several such handles, only one need know this controller.
EFI_HANDLE FindRelatedDriver(EFI_HANDLE controller) {
  for (const EFI_HANDLE driver : HandlesWith(Health::kGuid)) {
    if (!LeadsTo(driver, controller) && !LeadsTo(controller, driver)) continue;
    if (HasProtocol(controller, Health::kGuid)) return controller;
    if (AskHealth(driver, controller)) return driver;
  }
  return nullptr;
}

}  // namespace

std::optional<std::u16string> GetDriverHealthName(size_t index) {
  const EFI_HANDLE driver = DriverAt(index);
  if (!driver) return std::nullopt;
  const auto report = AskHealth(driver, nullptr);
  auto name = AskName(driver);
  if (!name) {
    const Bytes path = PathOfHandle(driver);
    if (path.empty()) return Format(u"Driver At Handle %x", Number(driver));
    name = DevicePathToString(path);
  }
  return report ? WithStatus(*name, report->status) : name;
}

EFI_STATUS BuildHealthControllerList(size_t driver) {
  gHealthControllerList.clear();
  gHealthDriverHandle = DriverAt(driver);
  const auto add = [](EFI_HANDLE controller, EFI_HANDLE child) {
    const auto report = AskHealth(gHealthDriverHandle, controller, child);
    if (report) gHealthControllerList.push_back({controller, child, report->status});
    return report.has_value();
  };
  const auto handles = EveryHandle();
  for (const EFI_HANDLE controller : handles) {
    if (!add(controller, nullptr)) continue;
    for (const EFI_HANDLE child : handles) add(controller, child);
  }
  const UINT64 count = gHealthControllerList.size();
  return WriteVariable(kHealthControllerCountName, kHealthControllerCountGuid, kVolatileBootTime, BytesOf(count));
}

std::optional<std::u16string> GetControllerHealthName(HEALTH_CONTROLLER_NODE& node) {
  const auto report = AskHealth(gHealthDriverHandle, node.controller, node.child);
  if (!report) return std::nullopt;
  node.status = report->status;
  const auto name = AskName(gHealthDriverHandle, node.controller, node.child);
  return WithStatus(name.value_or(Format(u"Controller %x Child %x", Number(node.controller), Number(node.child))),
                    node.status);
}

void ProcessControllerHealth(CONTROL_INFO& control, size_t index) {
  auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!post || index >= gHealthControllerList.size()) return;
  const auto [controller, child, status] = gHealthControllerList[index];

  if (status == EfiDriverHealthStatusRebootRequired) {
    if (ShowBox(*post, EngineText(str::kProceedWithReboot), kMessageBoxOkCancel)) RepairAllAndReset();
    return;
  }
  if (status == EfiDriverHealthStatusReconnectRequired) {
    if (!ShowBox(*post, EngineText(str::kProceedWithReconnect), kMessageBoxOkCancel)) return;
    gBS->DisconnectController(controller, nullptr, nullptr);
    gBS->ConnectController(controller, nullptr, nullptr, true);
    return;
  }
  if (status == EfiDriverHealthStatusRepairRequired && !Repair(gHealthDriverHandle, controller, child)) return;

  const auto report = AskHealth(gHealthDriverHandle, controller, child);
  if (!report || (status == EfiDriverHealthStatusConfigurationRequired && !report->form)) return;
  ShowMessages(*post, *report);
  const bool to_configure = status == EfiDriverHealthStatusConfigurationRequired ||
                            report->status == EfiDriverHealthStatusConfigurationRequired;
  if (to_configure && report->form) LeadToForm(control, report->form);
}

EFI_STATUS RepairBootDevice(Bytes path) {
  const EFI_HANDLE controller = NearestHandle(path, EFI_DEVICE_PATH_PROTOCOL::kGuid);
  if (!controller) return EFI_NOT_FOUND;

  const EFI_HANDLE driver = FindRelatedDriver(controller);
  if (!driver) return EFI_UNSUPPORTED;
  const auto before = AskHealth(driver, controller);
  if (!before) return EFI_UNSUPPORTED;
  if (!LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>()) return EFI_NOT_FOUND;
  if (before->status == EfiDriverHealthStatusRepairRequired && !Repair(driver, controller)) return EFI_UNSUPPORTED;
  const auto after = AskHealth(driver, controller);
  return after && after->status == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
