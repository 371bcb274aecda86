// The handle database: protocols, searches and notifications of new protocols.
#include <list>

#include "platform/device_path.h"
#include "platform/owners.h"
#include "tests/sim/core/core.h"

namespace sim {
namespace {

// One protocol on one handle. A handle with three protocols has three of these, and it is gone
// when the last is erased.
struct Installation {
  EFI_HANDLE handle;
  EFI_GUID protocol;
  void* interface;
  // Drawn from gSerial, so a later installation has a higher number. Registrations use it to
  // remember how far they have read.
  size_t serial;
  std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> users;  // Those who named themselves. Nobody is ever refused.
};

// Its address is the key that callers get from RegisterProtocolNotify, so it lives in a std::list,
// where it stays put.
struct Registration {
  EFI_GUID protocol;
  EFI_EVENT event;
  // Zero is below every serial, so a fresh registration starts with the oldest installation.
  size_t last_reported = 0;
};

// A handle exists while it has a protocol. It is a number that is never given out again, and points at nothing.
std::vector<Installation> gInstalled;  // Oldest first.
// Handles and installations share this counter. It grows with each new one of either, which
// ConnectController uses to see whether anything was installed.
size_t gSerial = 0;
std::list<Registration> gRegistrations;
std::vector<EFI_HANDLE> gConnected;
std::function<void(EFI_HANDLE)> gOnConnect;

// Counting before use keeps the result from being null. Number 3 gives 0x3000, for example.
EFI_HANDLE NewHandle() { return reinterpret_cast<EFI_HANDLE>(++gSerial << 12); }

// Null is no handle here, as nothing is installed on it.
bool Exists(EFI_HANDLE handle) { return std::ranges::count(gInstalled, handle, &Installation::handle) != 0; }

auto Find(EFI_HANDLE handle, const EFI_GUID& protocol) {
  return std::ranges::find_if(gInstalled,
                              [&](const auto& it) { return it.handle == handle && it.protocol == protocol; });
}

void Add(EFI_HANDLE handle, EFI_GUID protocol, void* interface) {
  // Notification functions run at TPL_NOTIFY at most, so this holds them back until the walk is
  // over. One that ran in the middle could close an event and so remove a registration from under
  // the loop.
  const RaisedTpl raised(TPL_NOTIFY);
  gInstalled.push_back({handle, protocol, interface, ++gSerial});
  for (const Registration& registration : gRegistrations) {
    if (registration.protocol == protocol) gBS->SignalEvent(registration.event);
  }
}

// The oldest installation that the registration has not reported, which may be older than the registration.
const Installation* Unreported(const Registration& registration) {
  // Installations are appended with growing serials, and erasing keeps their order, so the first
  // match is the oldest.
  for (const Installation& it : gInstalled) {
    if (it.protocol == registration.protocol && it.serial > registration.last_reported) return &it;
  }
  return nullptr;
}

EFI_STATUS EFIAPI Install(EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE type, void* interface) {
  RequireTpl(TPL_NOTIFY, "InstallProtocolInterface");
  if (!handle || !protocol || type != EFI_NATIVE_INTERFACE) return EFI_INVALID_PARAMETER;
  // Null asks for a new handle. Any other must already exist and must not have this protocol yet,
  // so a handle and a protocol together name one installation.
  if (*handle && (!Exists(*handle) || Find(*handle, *protocol) != gInstalled.end())) return EFI_INVALID_PARAMETER;
  if (!*handle) *handle = NewHandle();
  Add(*handle, *protocol, interface);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Uninstall(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface) {
  RequireTpl(TPL_NOTIFY, "UninstallProtocolInterface");
  if (!protocol || !Exists(handle)) return EFI_INVALID_PARAMETER;
  const auto found = Find(handle, *protocol);
  // The interface must be the very pointer that was installed. Knowing the handle and the protocol
  // is not enough.
  if (found == gInstalled.end() || found->interface != interface) return EFI_NOT_FOUND;
  // The list of users goes with it. Being in use does not prevent removal.
  gInstalled.erase(found);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Reinstall(EFI_HANDLE handle, const EFI_GUID* protocol, void* old_interface, void* new_interface) {
  const EFI_STATUS status = Uninstall(handle, protocol, old_interface);
  // The protocol comes back as a new installation at the end, with a new serial and no users.
  // Registrations therefore report it again, and the handle keeps its number even if this was its
  // sole protocol.
  if (!EFI_ERROR(status)) Add(handle, *protocol, new_interface);
  return status;
}

EFI_STATUS EFIAPI OpenProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface, EFI_HANDLE agent,
                               EFI_HANDLE controller, UINT32 attributes) {
  RequireTpl(TPL_NOTIFY, "OpenProtocol");
  // A mere test needs no place for the interface, so `interface` may be null then and is left
  // alone even if given.
  const bool only_test = attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL;
  if (!protocol || (!interface && !only_test) || !Exists(handle)) return EFI_INVALID_PARAMETER;
  const auto found = Find(handle, *protocol);
  // A protocol that is missing yields null as well as the error, so the caller is not left with an
  // old pointer.
  if (!only_test) *interface = found == gInstalled.end() ? nullptr : found->interface;
  if (found == gInstalled.end()) return EFI_UNSUPPORTED;
  // Each open adds an entry with a count of 1, and repeated opens by the same agent are not
  // merged. GetProtocol passes no agent and so leaves no trace.
  if (agent) found->users.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface) {
  return OpenProtocol(handle, protocol, interface, nullptr, nullptr, EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL);
}

EFI_STATUS EFIAPI CloseProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent, EFI_HANDLE controller) {
  if (!protocol || !Exists(handle)) return EFI_INVALID_PARAMETER;
  const auto found = Find(handle, *protocol);
  if (found == gInstalled.end()) return EFI_NOT_FOUND;
  // Drops all entries of this agent and controller at once. Having none is no error.
  std::erase_if(found->users,
                [&](const auto& user) { return user.AgentHandle == agent && user.ControllerHandle == controller; });
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* protocol,
                                          EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, UINTN* count) {
  // The caller receives a copy from the pool, so later opens and closes do not change what it
  // holds.
  const auto found = Find(handle, *protocol);
  if (found == gInstalled.end()) return EFI_NOT_FOUND;
  *entries = CopyToPool<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY>(ElementBytes(found->users)).release();
  *count = found->users.size();
  return *entries ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** protocols, UINTN* count) {
  if (!protocols || !count || !Exists(handle)) return EFI_INVALID_PARAMETER;
  // A std::list, so that pointers handed out by earlier calls stay valid as it grows.
  static std::list<EFI_GUID> lasting;  // The caller frees the list, but not what it points to.
  std::vector<EFI_GUID*> found;
  for (const Installation& it : gInstalled) {
    if (it.handle == handle) found.push_back(&lasting.emplace_back(it.protocol));
  }
  *protocols = CopyToPool<EFI_GUID*>(ElementBytes(found)).release();
  *count = found.size();
  return *protocols ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// The event is not signalled for what is already installed, yet the key reports those
// installations too. The key is valid until the event is closed, which removes the registration.
EFI_STATUS EFIAPI RegisterProtocolNotify(const EFI_GUID* protocol, EFI_EVENT event, void** registration) {
  if (!protocol || !event || !registration) return EFI_INVALID_PARAMETER;
  *registration = &gRegistrations.emplace_back(Registration{*protocol, event});
  return EFI_SUCCESS;
}

// With AllHandles, `protocol` is not read and may be null. A search by protocol yields the order
// of installation.
std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* protocol) {
  std::vector<EFI_HANDLE> handles;
  for (const Installation& it : gInstalled) {
    if (search == AllHandles || it.protocol == *protocol) handles.push_back(it.handle);
  }
  // A handle with three protocols was collected three times. Sorting brings its copies together so
  // that std::unique can drop them. A search by protocol has no duplicates, as Install refuses the
  // same protocol twice on one handle.
  if (search == AllHandles) {
    std::ranges::sort(handles);
    handles.erase(std::unique(handles.begin(), handles.end()), handles.end());
  }
  return handles;
}

EFI_STATUS EFIAPI LocateHandle(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* protocol, void* key, UINTN* size,
                               EFI_HANDLE* buffer) {
  RequireTpl(TPL_NOTIFY, "LocateHandle");
  // The enumeration runs AllHandles, ByRegisterNotify, ByProtocol, so anything above the last is
  // unknown. A null buffer is accepted with a size of zero, which is how a caller asks for the
  // size.
  if (!size || (*size != 0 && !buffer) || search > ByProtocol) return EFI_INVALID_PARAMETER;
  if ((search == ByProtocol && !protocol) || (search == ByRegisterNotify && !key)) return EFI_INVALID_PARAMETER;

  auto* registration = search == ByRegisterNotify ? static_cast<Registration*>(key) : nullptr;
  const Installation* next = registration ? Unreported(*registration) : nullptr;
  if (registration && !next) return EFI_NOT_FOUND;
  // A registration yields one handle per call. Callers repeat the call until it gives
  // EFI_NOT_FOUND.
  const auto handles = next ? std::vector{next->handle} : Search(search, protocol);
  if (handles.empty()) return EFI_NOT_FOUND;

  const UINTN needed = ElementBytes(handles).size();
  // The size is written back in either case. With three handles of 8 bytes and a size of 0, the
  // caller gets 24 and EFI_BUFFER_TOO_SMALL.
  if (std::exchange(*size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  std::ranges::copy(handles, buffer);
  // Set only once the handle is delivered. LocateHandleBuffer asks for the size first, and if that
  // advanced the registration, its second call would skip this handle.
  if (next) registration->last_reported = next->serial;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* protocol, void* key, UINTN* count,
                                     EFI_HANDLE** handles) {
  if (!count || !handles) return EFI_INVALID_PARAMETER;
  *count = 0;
  *handles = nullptr;
  UINTN size = 0;
  // With a size of zero this cannot succeed. It finds nothing, or reports the size needed.
  const EFI_STATUS status = LocateHandle(search, protocol, key, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  *handles = AllocatePool<EFI_HANDLE>(size).release();
  if (!*handles) return EFI_OUT_OF_RESOURCES;
  *count = size / sizeof(EFI_HANDLE);
  return LocateHandle(search, protocol, key, &size, *handles);
}

EFI_STATUS EFIAPI FindProtocol(const EFI_GUID* protocol, void* key, void** interface) {
  RequireTpl(TPL_NOTIFY, "LocateProtocol");
  if (!protocol || !interface) return EFI_INVALID_PARAMETER;
  // Without a key, a temporary registration starts at zero, so each call finds the oldest
  // installation. With a key, the registration's own protocol counts, and the argument merely has
  // to be present.
  Registration from_the_start{*protocol};
  Registration& registration = key ? *static_cast<Registration*>(key) : from_the_start;
  const Installation* next = Unreported(registration);
  *interface = next ? next->interface : nullptr;
  if (!next) return EFI_NOT_FOUND;
  // With a key, the next call continues after this installation.
  registration.last_reported = next->serial;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LocateDevicePath(const EFI_GUID* protocol, const EFI_DEVICE_PATH_PROTOCOL** path,
                                   EFI_HANDLE* device) {
  if (!protocol || !path || !*path || !device) return EFI_INVALID_PARAMETER;
  const Bytes wanted = PathBytes(*path);
  if (wanted.empty()) Misuse("LocateDevicePath with a damaged path");
  size_t longest = 0;
  for (const EFI_HANDLE handle : Search(ByProtocol, protocol)) {
    const Bytes candidate = PathOfHandle(handle);
    // Keeps the candidate that covers most of the path, and the older one if two are equally long.
    // A handle without a path has size zero and drops out here too.
    if (candidate.size() <= longest || !PathStartsWith(wanted, candidate)) continue;
    // The size includes the candidate's end node of 4 bytes. If it is 24, the match covers 20
    // bytes, and the path handed back starts at byte 20. A complete match leaves just the end
    // node.
    longest = candidate.size();
    *device = handle;
  }
  if (longest == 0) return EFI_NOT_FOUND;
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(&wanted[longest - sizeof(EFI_DEVICE_PATH_PROTOCOL)]);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ConnectController(EFI_HANDLE controller, const EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*,
                                    BOOLEAN) {
  RequireTpl(TPL_CALLBACK, "ConnectController");
  if (!Exists(controller)) return EFI_INVALID_PARAMETER;
  // Recorded before the outcome is known, and once per call, so repeated attempts appear
  // repeatedly.
  gConnected.push_back(controller);
  // No real drivers are bound. The test's action stands in for them, and connecting counts as
  // successful if the action installed anything.
  const size_t before = gSerial;
  if (gOnConnect) gOnConnect(controller);
  return gSerial == before ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS EFIAPI DisconnectController(EFI_HANDLE controller, EFI_HANDLE, EFI_HANDLE) {
  RequireTpl(TPL_CALLBACK, "DisconnectController");
  return Exists(controller) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

}  // namespace

// CloseEvent calls this before the record is destroyed. The keys of these registrations are
// dangling afterwards.
void ForgetRegistrations(EFI_EVENT event) {
  gRegistrations.remove_if([=](const Registration& registration) { return registration.event == event; });
}

void ProvideHandles(EFI_BOOT_SERVICES& services) {
  services.InstallProtocolInterface = Install;
  services.ReinstallProtocolInterface = Reinstall;
  services.UninstallProtocolInterface = Uninstall;
  services.HandleProtocol = GetProtocol;
  services.OpenProtocol = OpenProtocol;
  services.CloseProtocol = CloseProtocol;
  services.OpenProtocolInformation = OpenProtocolInformation;
  services.ProtocolsPerHandle = ProtocolsPerHandle;
  services.RegisterProtocolNotify = RegisterProtocolNotify;
  services.LocateHandle = LocateHandle;
  services.LocateHandleBuffer = LocateHandleBuffer;
  services.LocateProtocol = FindProtocol;
  services.LocateDevicePath = LocateDevicePath;
  services.ConnectController = ConnectController;
  services.DisconnectController = DisconnectController;
}

const std::vector<EFI_HANDLE>& Firmware::ConnectedControllers() const { return gConnected; }
// Replaces the action set before. An empty function turns it off.
void Firmware::OnConnect(std::function<void(EFI_HANDLE)> action) { gOnConnect = std::move(action); }

}  // namespace sim
