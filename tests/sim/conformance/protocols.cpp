// Handles and protocols.
#include "platform/device_path.h"
#include "platform/owners.h"
#include "tests/sim/conformance/checks.h"

namespace conformance {
namespace {

struct Sample {
  static constexpr EFI_GUID kGuid = Guid("B7E0943A-1C52-4D86-9F3B-60A8D5C21E74");
  int number;
};

// A handle with the sample protocol, and perhaps a path, for as long as it lives.
struct Device {
  explicit Device(int number, const DevicePath& device_path = {}) : sample{number}, path(device_path) {
    InstallProtocol(handle, &sample);
    if (path.HasNodes()) InstallProtocol(handle, path.Get());
  }
  ~Device() {
    if (path.HasNodes()) UninstallProtocol(handle, path.Get());
    UninstallProtocol(handle, &sample);
  }

  void Reinstall() { gBS->ReinstallProtocolInterface(handle, &Sample::kGuid, &sample, &sample); }

  Sample sample;
  DevicePath path;
  EFI_HANDLE handle = nullptr;
};

int NumberOf(EFI_HANDLE handle) { return HandleProtocol<Sample>(handle)->number; }

std::string LifeOfAHandle() {
  Log log;
  Sample sample{1}, other{2};
  EFI_HANDLE handle = nullptr;
  void* found = &other;
  log.Status(InstallProtocol(handle, &sample));
  log.Status(InstallProtocol(handle, &other));
  log.Status(gBS->HandleProtocol(handle, &EFI_DEVICE_PATH_PROTOCOL::kGuid, &found));
  log.Note(found ? "kept" : "cleared");
  log.Status(UninstallProtocol(handle, &other));
  log.Status(UninstallProtocol(handle, &sample));
  log.Status(gBS->HandleProtocol(handle, &Sample::kGuid, &found));
  log.Status(gBS->LocateProtocol(&Sample::kGuid, nullptr, &found));
  return log.Text();
}

std::string SearchOrder() {
  Log log;
  Device first(1), second(2), third(3);
  first.Reinstall();
  for (const EFI_HANDLE handle : HandlesWith(Sample::kGuid)) log.Note("%d", NumberOf(handle));
  log.Note("located %d", LocateProtocol<Sample>()->number);
  EFI_HANDLE room_for_one = nullptr;
  UINTN size = sizeof(room_for_one);
  const EFI_STATUS status = gBS->LocateHandle(ByProtocol, &Sample::kGuid, nullptr, &size, &room_for_one);
  log.Note("%r %d", status, size);
  return log.Text();
}

std::string Arrivals() {
  struct Watcher {
    static void EFIAPI Notify(EFI_EVENT, void* context) {
      auto& self = *static_cast<Watcher*>(context);
      self.log.Note("notified");
      while (const EFI_HANDLE handle = NextNotifiedHandle(self.registration)) self.log.Note("%d", NumberOf(handle));
    }
    Log log;
    void* registration = nullptr;
    Event event;
  } watcher;

  Device earlier(1);
  watcher.event.CreateProtocolNotify(Sample::kGuid, Watcher::Notify, &watcher, &watcher.registration);
  watcher.log.Note("registered");
  Device later(2);
  earlier.Reinstall();
  {
    const RaisedTpl raised(TPL_CALLBACK);
    const Device gone_before_the_notification(3);
  }
  watcher.event.Close();
  Device unwatched(4);
  return watcher.log.Text();
}

std::string LongestPathWins() {
  Log log;
  const auto bus = DevicePath().AppendNode(VENDOR_DEVICE_PATH{{}, Sample::kGuid});
  const auto port = [&](UINT8 number) { return DevicePath(bus).AppendNode(USB_DEVICE_PATH{{}, number, 0}); };
  Device parent(1, bus), child(2, port(1));
  for (const DevicePath& path : {port(1), port(1).AppendFilePath(u"a"), port(2), DevicePath().AppendFilePath(u"a")}) {
    const EFI_DEVICE_PATH_PROTOCOL* rest = path.Get();
    EFI_HANDLE handle = nullptr;
    const EFI_STATUS status = gBS->LocateDevicePath(&Sample::kGuid, &rest, &handle);
    log.Note("%r %d leaves %d", status, EFI_ERROR(status) ? 0 : NumberOf(handle), PathNodes(PathBytes(rest)).size());
  }
  return log.Text();
}

std::string ConnectingWithoutADriver() {
  Log log;
  Device device(1);
  log.Status(gBS->ConnectController(device.handle, nullptr, nullptr, true));
  log.Status(gBS->DisconnectController(device.handle, nullptr, nullptr));
  log.Status(gBS->ConnectController(nullptr, nullptr, nullptr, true));
  return log.Text();
}

}  // namespace

std::vector<Check> ProtocolChecks() {
  return {
      {"LifeOfAHandle", LifeOfAHandle,
       "Success; Invalid Parameter; Unsupported; cleared; Not Found; Success; Invalid Parameter; Not Found"},
      {"SearchOrder", SearchOrder, "2; 3; 1; located 2; Buffer Too Small 24"},
      {"Arrivals", Arrivals, "registered; notified; 1; 2; notified; 1; notified"},
      {"LongestPathWins", LongestPathWins,
       "Success 2 leaves 0; Success 2 leaves 1; Success 1 leaves 1; Not Found 0 leaves 1"},
      {"ConnectingWithoutADriver", ConnectingWithoutADriver, "Not Found; Success; Invalid Parameter"},
  };
}

}  // namespace conformance
