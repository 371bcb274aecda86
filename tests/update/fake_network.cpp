/*
 * Stands in for the cable, PPPoE, DNS, HTTP and download protocols with functions that share the
 * one record gNet. Each test calls InstallFakeNetwork first, then scripts answers in gNet, runs
 * the update flow and reads back the calls and arguments. Devices are addresses inside gDevices,
 * which lets a handle be turned back into a name such as "tcp1" for the call list. Addresses
 * travel between the protocols through globals: a DNS lookup sets the server address that the HTTP
 * connect then records.
 */
#include "tests/update/fake_network.h"

#include <map>

#include "platform/owners.h"
#include "platform/text.h"
#include "update/net/addresses.h"

namespace {

// A device of a protocol is a distinct address that names it in the record of calls.
std::map<std::string, std::vector<UINT8>> gDevices;

std::string Dotted(const EFI_IPv4_ADDRESS& address) {
  return std::to_string(address.Addr[0]) + "." + std::to_string(address.Addr[1]) + "." +
         std::to_string(address.Addr[2]) + "." + std::to_string(address.Addr[3]);
}

// Finds the handle by comparing addresses, so the second element of "tcp" gives "tcp1". A handle
// that the fakes did not give out, null included, gives "unknown".
std::string DeviceName(EFI_HANDLE device) {
  for (const auto& [protocol, devices] : gDevices) {
    for (size_t i = 0; i < devices.size(); ++i) {
      if (device == &devices[i]) return protocol + std::to_string(i);
    }
  }
  return "unknown";
}

// Takes the scripted answers from the front, one per call. With a single error queued, the first
// call fails and a retry succeeds, which is how tests script a recovery.
EFI_STATUS Next(std::deque<EFI_STATUS>& answers) {
  if (answers.empty()) return EFI_SUCCESS;
  const EFI_STATUS status = answers.front();
  answers.pop_front();
  return status;
}

EFI_STATUS Devices(const char* protocol, UINTN wanted, UINTN* count, EFI_HANDLE** handles) {
  // The list comes from the pool and is released to the caller, who then owns it. Room for one
  // handle is taken even when no device is wanted, so a count of 0 still comes with a real buffer.
  auto buffer = AllocatePool<EFI_HANDLE>(sizeof(EFI_HANDLE) * (wanted ? wanted : 1));
  for (size_t i = 0; i < wanted; ++i) buffer.get()[i] = FakeDevice(protocol, i);
  *count = wanted;
  *handles = buffer.release();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CableDevices(CABLE_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
  gNet.calls.push_back("cable.DeviceHandle");
  // A scripted failure leaves the caller's count and list untouched.
  if (EFI_ERROR(gNet.cable_device_handle)) return gNet.cable_device_handle;
  return Devices("cable", gNet.cable_devices, count, handles);
}

EFI_STATUS EFIAPI CableStart(CABLE_PROTOCOL*, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* config) {
  gNet.calls.push_back("cable.Start " + DeviceName(device));
  const EFI_STATUS status = Next(gNet.cable_start);
  if (EFI_ERROR(status)) return status;
  // The route table is an allocation of its own, and its ownership passes to the caller with the
  // configuration. When the start fails, neither is written.
  auto route = AllocatePool<EFI_IP4_ROUTE_TABLE>(sizeof(EFI_IP4_ROUTE_TABLE));
  route->GatewayAddress = {{10, 0, 2, 2}};
  *config = {{{10, 0, 2, 15}}, {{255, 255, 255, 0}}, 1, route.release()};
  return status;
}

EFI_STATUS EFIAPI CableStop(CABLE_PROTOCOL*) {
  gNet.calls.push_back("cable.Stop");
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PppoeDevices(PPPOE_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
  gNet.calls.push_back("pppoe.DeviceHandle");
  return Devices("pppoe", gNet.pppoe_devices, count, handles);
}

// The session record's head, as the PPPoE client lays it out: the MNP child is its second word.
EFI_STATUS EFIAPI ResetMnp(EFI_MANAGED_NETWORK_PROTOCOL*, EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
  // Configuring a managed network child with null resets it, so only those calls are counted.
  if (!config) ++gNet.mnp_resets;
  return EFI_SUCCESS;
}
EFI_MANAGED_NETWORK_PROTOCOL gMnp{.Configure = ResetMnp};
struct {
  void* service_binding = nullptr;
  EFI_MANAGED_NETWORK_PROTOCOL* mnp = &gMnp;
} gService;

EFI_STATUS EFIAPI PppoeInit(PPPOE_PROTOCOL*, EFI_HANDLE device, PPPOE_SERVICE** service, PPPOE_CONFIG_DATA* config) {
  gNet.calls.push_back("pppoe.PPPOEInit " + DeviceName(device));
  // The configuration is copied before the scripted answer is taken, so a test can read it after a
  // failed init too. The service pointer is likewise set whatever the status.
  gNet.pppoe_config = *config;
  *service = reinterpret_cast<PPPOE_SERVICE*>(&gService);
  return Next(gNet.pppoe_init);
}

EFI_STATUS EFIAPI PppoeDiscovery(PPPOE_PROTOCOL*, PPPOE_SERVICE*) {
  gNet.calls.push_back("pppoe.Discovery");
  return Next(gNet.discovery);
}

EFI_STATUS EFIAPI PppoeSession(PPPOE_PROTOCOL*, PPPOE_SERVICE*, EFI_IPv4_ADDRESS* local, EFI_IPv4_ADDRESS* dns) {
  gNet.calls.push_back("pppoe.Session");
  *local = {{100, 64, 0, 7}};
  *dns = {{100, 64, 0, 1}};
  return Next(gNet.session);
}

EFI_STATUS EFIAPI PppoeStop(PPPOE_PROTOCOL*, PPPOE_SERVICE*) {
  gNet.calls.push_back("pppoe.PPPOE_Stop");
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DnsDevices(DNS_CLIENT_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
  gNet.calls.push_back("dns.DeviceHandle");
  return Devices("udp", gNet.dns_devices, count, handles);
}

EFI_STATUS EFIAPI DnsInit(DNS_CLIENT_PROTOCOL*, DNS_PRIVATE_DATA** instance, EFI_IPv4_ADDRESS* mask) {
  gNet.calls.push_back("dns.DNSInit " + Dotted(*mask));
  // Only the address of this record matters: it serves as an opaque, non-null instance.
  static int instance_record = 0;
  *instance = reinterpret_cast<DNS_PRIVATE_DATA*>(&instance_record);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DnsConnect(DNS_CLIENT_PROTOCOL*, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* config,
                             DNS_PRIVATE_DATA*) {
  gNet.calls.push_back("dns.DNSConnect " + DeviceName(device) + (config ? " " + Dotted(config->StationAddress) : ""));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DnsResolve(DNS_CLIENT_PROTOCOL*, DNS_PRIVATE_DATA*, const CHAR8* host) {
  gNet.calls.push_back(std::string("dns.GetIPbyName ") + host);
  // The server is a global and not an argument, so its value is noted at each lookup; a test can
  // then see which server each attempt used.
  gNet.dns_servers.push_back(Dotted(gDnsServerAddress));
  const EFI_STATUS status = Next(gNet.resolve);
  // A failed lookup leaves the earlier server address in place.
  if (status == EFI_SUCCESS) gResolvedServerAddress = {{192, 0, 2, 80}};
  return status;
}

EFI_STATUS EFIAPI HttpDevices(HTTP_CLIENT_PROTOCOL*, UINTN* count, EFI_HANDLE** handles) {
  gNet.calls.push_back("http.DeviceHandle");
  return Devices("tcp", gNet.http_devices, count, handles);
}

EFI_STATUS EFIAPI ParseIpv4(const CHAR16* text, EFI_IPv4_ADDRESS* address) {
  const std::string dotted = Narrow(std::u16string_view(text));
  gNet.parsed.push_back(dotted);
  unsigned parts[4] = {};
  // Text that does not yield four numbers leaves the address as it was and still answers success,
  // so a caller can tell the difference only by looking at the address.
  if (std::sscanf(dotted.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) != 4) return EFI_SUCCESS;
  for (int i = 0; i < 4; ++i) address->Addr[i] = static_cast<UINT8>(parts[i]);
  return EFI_SUCCESS;
}

HTTP_INSTANCE gInstance{};
UPDATE_INDEX_ENTRY gEntries[kUpdateIndexEntries]{};
// Owns the texts that the entries in gEntries point into, so it must not change while an index is
// in use.
std::vector<std::u16string> gEntryTexts;

EFI_STATUS EFIAPI HttpInit(HTTP_CLIENT_PROTOCOL*, HTTP_INSTANCE** instance, EFI_IPv4_ADDRESS* station,
                           EFI_IPv4_ADDRESS* mask) {
  gNet.calls.push_back("http.HTTPInit " + Dotted(*station) + " " + Dotted(*mask));
  // Clears the index of an earlier connection, since the same instance is handed out again.
  gInstance = {};
  *instance = &gInstance;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HttpConnect(HTTP_CLIENT_PROTOCOL*, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* config, HTTP_INSTANCE*) {
  gNet.calls.push_back("http.HTTPConnect " + DeviceName(device) + " " + Dotted(gResolvedServerAddress));
  gNet.http_config_null = !config;
  if (config) {
    gNet.http_config = *config;
    // The copied configuration still points to the caller's route table, which may be freed after
    // the call, so the first route is copied separately.
    if (config->RouteTable) gNet.http_route = *config->RouteTable;
  }
  return Next(gNet.http_connect);
}

// The index's summary is its first entry: the newest version, with that entry's name and path.
EFI_STATUS EFIAPI GetIndex(HTTP_CLIENT_PROTOCOL*, HTTP_INSTANCE* instance, const CHAR8* host, const CHAR8* path) {
  gNet.calls.push_back("http.GET_Idx");
  gNet.index_host = host;
  gNet.index_path = path;
  if (EFI_ERROR(gNet.get_index)) return gNet.get_index;
  gEntryTexts.clear();
  // The entries keep raw pointers into these strings, and a short string holds its characters
  // inside the object. Growing the vector would move the strings and leave those pointers
  // dangling, so room for both texts of each entry is reserved first.
  gEntryTexts.reserve(2 * gNet.index.size());
  for (size_t i = 0; i < gNet.index.size() && i < kUpdateIndexEntries; ++i) {
    gEntryTexts.push_back(gNet.index[i].name);
    gEntryTexts.push_back(gNet.index[i].path);
    // Entry i has its name at 2 * i and its path right after it: entry 1 uses texts 2 and 3.
    gEntries[i] = {gEntryTexts[2 * i].data(), gNet.index[i].version, 1, 6, 67, gEntryTexts[2 * i + 1].data()};
  }
  instance->IndexEntries = gEntries;
  instance->IndexEntryCount = static_cast<UINT8>(gNet.index.size());
  return EFI_SUCCESS;
}

constexpr int kDownloadSteps = 10;

EFI_STATUS EFIAPI DownloadFile(DOWNLOAD_PROTOCOL*, const CHAR8* host, const CHAR8* path, BOOLEAN unzip, BOOLEAN save,
                               UINT8** image, UINT64* length) {
  gNet.calls.push_back(std::string("download.Download_File ") + host + " " + path + " " + std::to_string(unzip) +
                       std::to_string(save));
  // An empty image still announces 1000 bytes, so that progress has something to show in a
  // download scripted to fail.
  gNet.total = gNet.image.size() ? gNet.image.size() : 1000;
  for (int step = 1; step <= kDownloadSteps; ++step) {
    gBS->Stall(150'000);
    // Multiplying before dividing makes the last step exactly the total: 4097 bytes give 409 after
    // the first step and 4097 after the tenth.
    gNet.received = gNet.total * step / kDownloadSteps;
  }
  // Progress reads 0 of 0 again before the result is given. A scripted failure therefore comes
  // after the full 1.5 s, and on success the image pointer leads into gNet.image, which keeps
  // owning the bytes.
  gNet.total = gNet.received = 0;
  if (EFI_ERROR(gNet.download)) return gNet.download;
  *image = gNet.image.data();
  *length = gNet.image.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DownloadProgress(DOWNLOAD_PROTOCOL*, UINT64* total, UINT64* received) {
  *total = gNet.total;
  *received = gNet.received;
  return EFI_SUCCESS;
}

}  // namespace

// The index must be 0 to 3, because the list grows to four elements and no further. The device
// counts in gNet have the same limit.
EFI_HANDLE FakeDevice(const char* protocol, size_t index) {
  auto& devices = gDevices[protocol];
  if (devices.size() <= index) devices.resize(4);
  return &devices[index];
}

std::vector<std::string> CallsOf(const std::string& prefix) {
  std::vector<std::string> calls;
  for (const std::string& call : gNet.calls) {
    if (call.starts_with(prefix)) calls.push_back(call);
  }
  return calls;
}

void InstallFakeNetwork() {
  gNet = {};
  gDevices.clear();
  // All lists get their full size up front, since a later resize could move the elements and
  // change handles already given out.
  for (const char* protocol : {"cable", "pppoe", "udp", "tcp"}) gDevices[protocol].resize(4);
  gCableProtocol = {.DeviceHandle = CableDevices, .Start = CableStart, .Stop = CableStop};
  gPppoeProtocol = {.DeviceHandle = PppoeDevices,
                    .PPPOEInit = PppoeInit,
                    .Discovery = PppoeDiscovery,
                    .Session = PppoeSession,
                    .PPPOE_Stop = PppoeStop};
  gDnsClientProtocol = {
      .DNSDeviceHandle = DnsDevices, .DNSInit = DnsInit, .DNSConnect = DnsConnect, .GetIPbyName = DnsResolve};
  gHttpClientProtocol = {.DeviceHandle = HttpDevices,
                         .ParseIpv4 = ParseIpv4,
                         .HTTPInit = HttpInit,
                         .HTTPConnect = HttpConnect,
                         .GET_Idx = GetIndex};
  gDownloadProtocol = {.Download_File = DownloadFile, .GetDownloadProgress = DownloadProgress};
}
