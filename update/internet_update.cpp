// The Internet update's flow: it turns the firmware's network stack on when it is off, installs the network client's
// five protocols on one handle and calls them in a fixed order (the connection, the name of the update server, the
// HTTP connection, the index), offers the newest image and downloads it with a progress box. A downloaded image goes
// through the same check and write as a file from a drive.
#include "update/internet_update.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/post_status.h"
#include "engine/text/hii_strings.h"
#include "gui/dialogs/message_box.h"
#include "gui/frame/advanced_frame.h"
#include "gui/menu/binding.h"
#include "gui/menu/page_display.h"
#include "gui/menu/tree.h"
#include "gui/pages/network_fields.h"
#include "platform/debug.h"
#include "platform/firmware_identity.h"
#include "platform/owners.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "platform/variables/boot_flow.h"
#include "platform/variables/network_stack.h"
#include "platform/variables/setup.h"
#include "resources/string_ids.h"
#include "toolkit/core/application.h"
#include "toolkit/core/input_router.h"
#include "update/flash_image.h"
#include "update/flash_pump.h"
#include "update/flash_utility.h"
#include "update/net/addresses.h"
#include "update/net/pppoe/service.h"
#include "update/net/protocols.h"
#include "update/net/server_hosts.h"
#include "update/network_page.h"

namespace {

// The two server profiles: the host and the part of the index path that is the profile's own.
struct ServerProfile {
  const CHAR8* host;
  const CHAR8* index_folder;
};
constexpr ServerProfile kFirstProfile = {kUpdateServerHost, "/AM4/private/"};
constexpr ServerProfile kSecondProfile = {kSecondUpdateServerHost, "/Z2/"};
const ServerProfile* gProfile = &kFirstProfile;

constexpr char kIndexRoot[] = "/pub/VELK/mb/idx";
constexpr char kBoardModel[] = "TERNA-K9Z0M-V";
constexpr char kIndexSuffix[] = ".idx";

// gRomPath's room, its terminator included.
constexpr size_t kRomPathCapacity = 100;
// The confirmation shows at most this much of the downloaded image's identity.
constexpr size_t kSummaryCapacity = 100;

constexpr EFI_IPv4_ADDRESS kPublicNameServer = {{8, 8, 8, 8}};
constexpr EFI_IPv4_ADDRESS kAllOnes = {{255, 255, 255, 255}};
constexpr UINT64 kMaxDnsRetries = 2;
// The progress box is brought up to date every 100 ms, in units of 100 ns.
constexpr UINT64 kProgressInterval = 1'000'000;
constexpr UINT64 kPercent = 100;
// The archive is unpacked, and a copy of it is left on the USB drives.
constexpr BOOLEAN kUnzip = 1;
constexpr BOOLEAN kSaveToUsb = 1;

// The handles that one protocol's DeviceHandle returned; the pool buffer is the flow's to free.
struct HandleList {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;

  // The handle at `index`, or null when there are not that many.
  EFI_HANDLE At(size_t index) const { return index < count && handles ? handles.get()[index] : nullptr; }
  void Free() {
    handles.reset();
    count = 0;
  }
  // Runs a DeviceHandle member; a buffer held from an earlier attempt is freed first.
  template <typename Call>
  EFI_STATUS Fill(Call&& call) {
    Free();
    EFI_HANDLE* raw = nullptr;
    const EFI_STATUS status = call(&count, &raw);
    handles.reset(raw);
    if (EFI_ERROR(status)) count = 0;
    return status;
  }
};

// The five opened interfaces, and the handle that carries them.
EFI_HANDLE gNetworkHandle = nullptr;
CABLE_PROTOCOL* gCable = nullptr;
PPPOE_PROTOCOL* gPppoe = nullptr;
DNS_CLIENT_PROTOCOL* gDns = nullptr;
HTTP_CLIENT_PROTOCOL* gHttp = nullptr;
DOWNLOAD_PROTOCOL* gDownload = nullptr;

HandleList gCableHandles;
HandleList gPppoeHandles;
HandleList gDnsHandles;
HandleList gHttpHandles;

EFI_IP4_IPCONFIG_DATA gIpConfigData{};
EFI_IPv4_ADDRESS gStationAddress{};
EFI_IPv4_ADDRESS gSubnetMask{};
EFI_IPv4_ADDRESS gPppoeLocalAddress{};
EFI_IPv4_ADDRESS gPppoeDnsAddress{};
EFI_IPv4_ADDRESS gFixedGateway{};
DNS_PRIVATE_DATA* gDnsInstance = nullptr;
HTTP_INSTANCE* gHttpInstance = nullptr;
UINT64 gDnsRetryCount = 0;
std::u16string gRomPath;

// The PPPoE attempt: its configuration lives as long as the session that was made with it, and a session that was set
// up is stopped whenever it is given up, so that its timer does not run on.
PoolPtr<PPPOE_CONFIG_DATA> gPppoeConfig;
PPPOE_SERVICE* gPppoeSession = nullptr;
bool gPppoeRunning = false;

// Whether a failure was reported since the flag was cleared: the PPPoE steps report their own.
bool gReported = false;

// The download's progress box.
struct DownloadProgress {
  bool up = false;
  void* box = nullptr;
  POST_HOT_KEY key{};
  Event timer;
  UINT64 percent = 0;
  std::u16string title;
  std::u16string text;
};
DownloadProgress gProgress;

std::u16string Text(EFI_STRING_ID id) { return EngineText(id); }

// Reads a variable of exactly `size` bytes. A missing "NetworkStackVar" reads as a switch that is off, stored as the
// network stack's setup stores it.
EFI_STATUS ReadWhole(const CHAR16* name, const EFI_GUID& guid, size_t size, Buffer& value, UINT32& attributes,
                     bool absent_is_off) {
  const EFI_STATUS status = ReadVariableInto(name, guid, value, &attributes);
  if (status == EFI_NOT_FOUND && absent_is_off) {
    value.assign(size, 0);
    attributes = kStoredBootTime;
    return EFI_SUCCESS;
  }
  if (!EFI_ERROR(status) && value.size() != size) return EFI_BAD_BUFFER_SIZE;
  return status;
}

void ChooseServerProfile() {
  const auto flag = ReadVariableAs<UINT8>(kServerProfileName, kServerProfileGuid);
  gProfile = !flag || *flag == kFirstServerProfile ? &kFirstProfile : &kSecondProfile;
  gUpdateServerHost = gProfile->host;
}

void SetFlashInternetButton(EFI_STRING_ID text) {
  SetNodeText(str::kFlashInternetButton, Text(text), gQyFlashPage, flash_key::kInternetButton);
}

// The version of the running firmware as one number: its two version texts side by side.
UINT64 RunningVersion() {
  const std::string digits =
      std::string(FlashText(gFirmwareIdentity.version_major)) + FlashText(gFirmwareIdentity.version_minor);
  return std::strtoull(digits.c_str(), nullptr, 10);
}

// Each failure of the connection is traced with its status and reported; the status goes back to the caller.
EFI_STATUS Fail(std::string_view trace, EFI_STATUS status, NetworkResult kind) {
  Trace(trace, status);
  ReportNetworkResult(kind);
  return status;
}

void StopPppoe() {
  if (!std::exchange(gPppoeRunning, false)) return;
  gPppoe->PPPOE_Stop(gPppoe, gPppoeSession);
}

void StopConnection(ConnectionType type) {
  switch (type) {
    case ConnectionType::Dhcp: gCable->Stop(gCable); return;
    case ConnectionType::Pppoe: StopPppoe(); return;
    default: return;
  }
}

// The account and the password as the PPPoE client takes them: the low bytes of their characters, terminated.
void CopyCredential(CHAR8 (&to)[41], const std::u16string& from) {
  const size_t length = std::min(from.size(), kPppoeCredentialLength);
  for (size_t i = 0; i < length; ++i) to[i] = static_cast<CHAR8>(from[i]);
  to[length] = '\0';
}

EFI_STATUS NewPppoeConfig() {
  StopPppoe();
  gPppoeConfig = AllocatePool<PPPOE_CONFIG_DATA>(sizeof(PPPOE_CONFIG_DATA));
  if (!gPppoeConfig) return EFI_OUT_OF_RESOURCES;
  CopyCredential(gPppoeConfig->Login_Name, gPppoeAccount);
  CopyCredential(gPppoeConfig->Login_Password, gPppoePassword);
  return EFI_SUCCESS;
}

// Set-up on the device at gNicIndex; with two devices a failure on the first tries the second.
EFI_STATUS InitPppoe() {
  const auto init = [] {
    StopPppoe();
    EFI_HANDLE device = gPppoeHandles.At(gNicIndex);
    if (!device) return EFI_NOT_FOUND;
    const EFI_STATUS status = gPppoe->PPPOEInit(gPppoe, device, &gPppoeSession, gPppoeConfig.get());
    gPppoeRunning = !EFI_ERROR(status);
    return status;
  };
  EFI_STATUS status = init();
  if (EFI_ERROR(status) && gPppoeHandles.count == 2) {
    gNicIndex = 1;
    status = init();
  }
  if (EFI_ERROR(status)) return Fail("velkpppoe->PPPOEInit = %r\n", status, NetworkResult::ConnectionFailed);
  return status;
}

// Discovery; with two devices a failure starts again on the second one.
EFI_STATUS DiscoverPppoe() {
  EFI_STATUS status = gPppoe->Discovery(gPppoe, gPppoeSession);
  if (!EFI_ERROR(status)) return status;
  if (gPppoeHandles.count != 2) {
    StopPppoe();
    return Fail("velkpppoe->PPPOEInit = %r\n", status, NetworkResult::ConnectionFailed);
  }
  gNicIndex = 1;
  status = InitPppoe();
  if (EFI_ERROR(status)) return status;
  status = gPppoe->Discovery(gPppoe, gPppoeSession);
  if (!EFI_ERROR(status)) return status;
  // The session is stopped first: its stop configures the MNP child again, and the reset is to leave it quiet.
  StopPppoe();
  EFI_MANAGED_NETWORK_PROTOCOL* mnp = gPppoeSession ? gPppoeSession->Mnp : nullptr;
  if (mnp) mnp->Configure(mnp, nullptr);
  return Fail("velkpppoe->Discovery = %r\n", status, NetworkResult::Disconnected);
}

EFI_STATUS ConnectPppoeOnce() {
  EFI_STATUS status = InitPppoe();
  if (!EFI_ERROR(status)) status = DiscoverPppoe();
  if (EFI_ERROR(status)) return status;
  return gPppoe->Session(gPppoe, gPppoeSession, &gPppoeLocalAddress, &gPppoeDnsAddress);
}

EFI_STATUS ConnectPppoe() {
  EFI_STATUS status = gPppoeHandles.Fill(
      [](UINTN* count, EFI_HANDLE** handles) { return gPppoe->DeviceHandle(gPppoe, count, handles); });
  if (EFI_ERROR(status)) return Fail("velkpppoe->DeviceHandle = %r\n", status, NetworkResult::ConnectionFailed);
  gNicIndex = 0;
  status = NewPppoeConfig();
  if (EFI_ERROR(status)) return Fail("velkpppoe->PPPOEInit = %r\n", status, NetworkResult::ConnectionFailed);
  gReported = false;
  status = ConnectPppoeOnce();
  if (EFI_ERROR(status) && !gReported && gPppoeHandles.count == 2) {
    gNicIndex = 1;
    status = ConnectPppoeOnce();
  }
  if (EFI_ERROR(status) && !gReported) {
    return Fail("velkpppoe->Session = %r\n", status, NetworkResult::Disconnected);
  }
  return status;
}

EFI_STATUS ConnectDhcp() {
  EFI_STATUS status = gCableHandles.Fill(
      [](UINTN* count, EFI_HANDLE** handles) { return gCable->DeviceHandle(gCable, count, handles); });
  if (EFI_ERROR(status)) return Fail("velkcable->DeviceHandle = %r\n", status, NetworkResult::ConnectionFailed);
  const auto start = [] {
    EFI_HANDLE device = gCableHandles.At(gNicIndex);
    return device ? gCable->Start(gCable, device, &gIpConfigData) : EFI_NOT_FOUND;
  };
  gNicIndex = 0;
  status = start();
  if (EFI_ERROR(status) && gCableHandles.count == 2) {
    gNicIndex = 1;
    status = start();
  }
  if (EFI_ERROR(status)) return Fail("velkcable->Start = %r\n", status, NetworkResult::ConnectionFailed);
  return status;
}

EFI_IPv4_ADDRESS ParseDotted(const UINT16* octets) {
  EFI_IPv4_ADDRESS address{};
  const std::u16string text = Format(u"%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
  gHttp->ParseIpv4(text.c_str(), &address);
  return address;
}

void TakeFixedAddresses() {
  gStationAddress = ParseDotted(&gFixedIpOctets[0]);
  gSubnetMask = ParseDotted(&gFixedIpOctets[4]);
  gFixedGateway = ParseDotted(&gFixedIpOctets[8]);
  gPppoeDnsAddress = ParseDotted(&gFixedIpOctets[12]);
}

// The addresses that the name server is asked from, and the routes that the DNS and HTTP connections take.
EFI_STATUS SetDnsAddresses() {
  switch (gConnectionType) {
    case ConnectionType::Dhcp:
      gDnsServerAddress = kPublicNameServer;
      gDnsStationAddress = gIpConfigData.StationAddress;
      gSubnetMask = gIpConfigData.SubnetMask;
      return EFI_SUCCESS;
    case ConnectionType::Pppoe:
      gDnsServerAddress = gPppoeDnsAddress;
      gDnsStationAddress = gPppoeLocalAddress;
      gSubnetMask = kAllOnes;
      return EFI_SUCCESS;
    default: {
      gDnsServerAddress = gPppoeDnsAddress;
      // The route table is handed to the DNS and HTTP connections, which may keep it: it is never freed.
      auto route = AllocatePool<EFI_IP4_ROUTE_TABLE>(sizeof(EFI_IP4_ROUTE_TABLE));
      if (!route) return EFI_OUT_OF_RESOURCES;
      route->GatewayAddress = gFixedGateway;
      gIpConfigData = {gStationAddress, gSubnetMask, 1, route.release()};
      gDnsStationAddress = gStationAddress;
      return EFI_SUCCESS;
    }
  }
}

// A PPPoE link has no routes of its own: the DNS and HTTP connections go without a configuration.
EFI_IP4_IPCONFIG_DATA* RouteConfig() { return gConnectionType == ConnectionType::Pppoe ? nullptr : &gIpConfigData; }

EFI_STATUS ResolveServer() {
  EFI_STATUS status =
      gDnsHandles.Fill([](UINTN* count, EFI_HANDLE** handles) { return gDns->DNSDeviceHandle(gDns, count, handles); });
  if (EFI_ERROR(status)) {
    gBS->CloseProtocol(gNetworkHandle, &DNS_CLIENT_PROTOCOL::kGuid, gImageHandle, gNetworkHandle);
    return Fail("velkdns->DNSDeviceHandle = %r\n", status, NetworkResult::Disconnected);
  }
  EFI_HANDLE device = gDnsHandles.At(gNicIndex);
  status = device ? SetDnsAddresses() : EFI_NOT_FOUND;
  if (EFI_ERROR(status)) return Fail("velkdns->DNSDeviceHandle = %r\n", status, NetworkResult::Disconnected);
  for (gDnsRetryCount = 0;; ++gDnsRetryCount) {
    status = gDns->DNSInit(gDns, &gDnsInstance, &gSubnetMask);
    if (EFI_ERROR(status)) return Fail("velkdns->DNSInit = %r\n", status, NetworkResult::Disconnected);
    status = gDns->DNSConnect(gDns, device, RouteConfig(), gDnsInstance);
    if (EFI_ERROR(status)) return Fail("velkdns->DNSConnect = %r\n", status, NetworkResult::Disconnected);
    status = gDns->GetIPbyName(gDns, gDnsInstance, gUpdateServerHost);
    if (status == EFI_SUCCESS) return status;
    if (status != EFI_TIMEOUT || gDnsRetryCount >= kMaxDnsRetries) break;
    gDnsServerAddress = kPublicNameServer;
  }
  // A refused answer leaves no address to connect to: it is a failed resolution like any other.
  Trace("velkdns->GetIPbyName = %r\n", status);
  if (!EFI_ERROR(status)) status = EFI_NOT_FOUND;
  // With fixed addresses the caller reports, once both devices were tried.
  if (gConnectionType != ConnectionType::FixedIp) ReportNetworkResult(NetworkResult::Disconnected);
  return status;
}

EFI_STATUS ConnectHttp() {
  EFI_STATUS status =
      gHttpHandles.Fill([](UINTN* count, EFI_HANDLE** handles) { return gHttp->DeviceHandle(gHttp, count, handles); });
  if (EFI_ERROR(status)) return Fail("velkhttp->DeviceHandle = %r\n", status, NetworkResult::Disconnected);
  EFI_HANDLE device = gHttpHandles.At(gNicIndex);
  if (!device) return Fail("velkhttp->DeviceHandle = %r\n", EFI_NOT_FOUND, NetworkResult::Disconnected);
  if (gConnectionType == ConnectionType::Dhcp) {
    gStationAddress = gIpConfigData.StationAddress;
    gSubnetMask = gIpConfigData.SubnetMask;
  } else if (gConnectionType == ConnectionType::Pppoe) {
    gStationAddress = gPppoeLocalAddress;
    gHttp->ParseIpv4(u"255.255.255.255", &gSubnetMask);
  }
  status = gHttp->HTTPInit(gHttp, &gHttpInstance, &gStationAddress, &gSubnetMask);
  if (EFI_ERROR(status)) return Fail("velkhttp->HTTPInit = %r\n", status, NetworkResult::Disconnected);
  status = gHttp->HTTPConnect(gHttp, device, RouteConfig(), gHttpInstance);
  if (EFI_ERROR(status)) return Fail("velkhttp->HTTPConnect = %r\n", status, NetworkResult::Disconnected);
  gHttp->Instance = gHttpInstance;
  gDownload->Instance = gHttpInstance;
  if (status != EFI_SUCCESS) return status;
  gNetworkConnected = true;
  gConnectedType = gConnectionType;
  return EFI_SUCCESS;
}

bool InterfacesOpen() { return gCable && gPppoe && gDns && gHttp && gDownload; }

std::string AsciiPath(std::u16string_view path) {
  std::string ascii = Narrow(path);
  std::replace(ascii.begin(), ascii.end(), '\\', '/');
  return ascii;
}

// The download's own texts and the flash driver's identity of the image, as far as the box shows.
std::u16string DownloadSummary() {
  FLASH_PROTOCOL* flash = InstalledFlashProtocol();
  const FLASH_IMAGE_INFO* info = flash ? flash->info : nullptr;
  if (!info) return {};
  std::u16string summary =
      Text(str::kNetworkDownloaded) + u"\n" +
      Format(Text(str::kFlashImageSummary), Text(str::kFlashBiosInformation), FlashText(info->model),
             FlashText(info->version_major), FlashText(info->version_minor), FlashText(info->date));
  summary.resize(std::min(summary.size(), kSummaryCapacity));
  return summary;
}

void WriteDownloadedImage(Bytes image) {
  ShowPage(gQyFlashPage, static_cast<MENU_ITEM*>(nullptr));
  PumpFlashPageOnce();
  std::u16string reason;
  if (!EFI_ERROR(WriteFlashImage(image, reason))) FinishUpdate();
  ShowMessageBoxTexts(Text(str::kFlashWriteFailed).c_str(), reason.c_str(), kMessageBoxOk, nullptr);
  PumpFlashPageOnce();
}

// The steps after a download: the running firmware's flash driver checks the image before any of its code runs, the
// image's own driver checks it again, and the user confirms.
void UpdateFromDownload(Bytes image) {
  const EFI_STATUS loaded = LoadFlashDriverFromImage(image, ImageOrigin::Download);
  if (loaded == EFI_SECURITY_VIOLATION) {
    ShowMessageBoxIds(str::kFlashTitle, str::kFlashNotProperBios, kMessageBoxOk, nullptr);
    return;
  }
  if (EFI_ERROR(loaded)) {
    ShowMessageBoxIds(str::kFlashTitle, str::kFlashNotUefiBios, kMessageBoxOk, nullptr);
    return;
  }
  FLASH_PROTOCOL* flash = LocateProtocol<FLASH_PROTOCOL>();
  if (!flash || EFI_ERROR(CheckFlashImage(image, EFI_SUCCESS, *flash))) {
    ShowMessageBoxIds(str::kFlashTitle, str::kFlashNotProperBios, kMessageBoxOk, nullptr);
    return;
  }
  ShowImageInfo();
  UINT8 answer = kMessageBoxRefused;
  ShowMessageBoxText(str::kFlashConfirmUpdate, DownloadSummary(), kMessageBoxYesNo, &answer);
  if (answer == kMessageBoxAccepted) WriteDownloadedImage(image);
}

EFI_STATUS InfoBox(InfoBoxOperation operation, UINTN percent) {
  auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!post) return EFI_NOT_FOUND;
  return post->ShowPostInfoBox(operation, gProgress.title.c_str(), gProgress.text.c_str(), nullptr, percent,
                               &gProgress.box, &gProgress.key);
}

}  // namespace

bool EnsureNetworkStackEnabled() {
  Buffer stack;
  Buffer setup;
  UINT32 stack_attributes = 0;
  UINT32 setup_attributes = 0;
  EFI_STATUS status = ReadWhole(kNetworkStackName, kNetworkStackGuid, kNetworkStackSize, stack, stack_attributes, true);
  if (!EFI_ERROR(status)) {
    status = ReadWhole(kSetupVariableName, kSetupVariableGuid, sizeof(SETUP_VARIABLE), setup, setup_attributes, false);
  }
  // Without both variables there is nothing to enable safely: writing a guess over "Setup" would lose settings.
  if (EFI_ERROR(status)) {
    Trace("Internet update: network stack settings unreadable = %r\n", status);
    return false;
  }
  if (NetworkStackOn(stack, setup)) return true;

  // A refusal leaves the user on the page that asked, where the question found him.
  MENU_NODE* const asking_page = gShownPage;
  const Weak<CView> asking_view = CInputRouter::GetInstance().Focus().GetFocus();
  const auto stay = [asking_page, &asking_view] {
    ShowPage(asking_page, static_cast<MENU_ITEM*>(nullptr));
    if (CView* view = asking_view.Get()) CApplication::GetInstance().SetFocus(view);
    return false;
  };
  UINT8 answer = kMessageBoxRefused;
  ShowMessageBoxIds(str::kNetworkStackTitle, str::kNetworkStackQuestion, kMessageBoxYesNo, &answer);
  if (answer != kMessageBoxAccepted) return stay();

  stack[0] = kNetworkStackOn;
  setup[offsetof(SETUP_VARIABLE, network_roms)] = static_cast<UINT8>(OptionRomPolicy::UefiFirst);
  status = WriteVariable(kNetworkStackName, kNetworkStackGuid, stack_attributes, stack);
  if (!EFI_ERROR(status)) status = WriteVariable(kSetupVariableName, kSetupVariableGuid, setup_attributes, setup);
  if (!EFI_ERROR(status))
    status = WriteVariable(kEnterUpdateName, kEnterUpdateGuid, kStoredBootTime, BytesOf(UINT8{1}));
  // A reset now would come back with the stack still off, or without the utility: the user stays where he is.
  if (EFI_ERROR(status)) {
    Trace("Internet update: enabling the network stack = %r\n", status);
    return stay();
  }
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  HaltForReset();
}

void StartInternetUpdate(MENU_ITEM&, const Value* data) {
  if (data && std::holds_alternative<uint64_t>(*data)) return;  // The pointer entered or left the button.
  if (!EnsureNetworkStackEnabled()) return;
  ChooseServerProfile();
  gPppoeAccount.clear();
  gPppoePassword.clear();
  BuildNetworkPage();
  ShowNetworkPageWith(network_key::kConnectionPanel, network_key::kDhcpButton);
  if (gNetworkConnected) FetchUpdateIndex();
}

EFI_STATUS InstallNetworkProtocols() {
  // A later call finds them installed, and the first installation stays.
  InstallProtocol(gNetworkHandle, &gDnsClientProtocol);
  InstallProtocol(gNetworkHandle, &gHttpClientProtocol);
  InstallProtocol(gNetworkHandle, &gPppoeProtocol);
  InstallProtocol(gNetworkHandle, &gCableProtocol);
  InstallProtocol(gNetworkHandle, &gDownloadProtocol);
  gPppoeProtocol.ImageHandle = gImageHandle;
  gHttpClientProtocol.ImageHandle = gImageHandle;
  gDnsClientProtocol.ImageHandle = gImageHandle;
  gCableProtocol.ImageHandle = gImageHandle;
  gPppoeProtocol.Handle = gNetworkHandle;
  gHttpClientProtocol.Handle = gNetworkHandle;
  gDnsClientProtocol.Handle = gNetworkHandle;

  EFI_STATUS status = EFI_SUCCESS;
  const auto open = [&status]<typename Protocol>(Protocol*& interface) {
    void* opened = nullptr;
    status = gBS->OpenProtocol(gNetworkHandle, &Protocol::kGuid, &opened, gImageHandle, gNetworkHandle,
                               EFI_OPEN_PROTOCOL_BY_DRIVER);
    if (opened) interface = static_cast<Protocol*>(opened);
  };
  open(gCable);
  open(gPppoe);
  open(gDns);
  open(gHttp);
  open(gDownload);
  return status;
}

EFI_STATUS ConnectAndFetchIndex() {
  if (!InterfacesOpen()) return Fail("velknet->OpenProtocol = %r\n", EFI_NOT_READY, NetworkResult::ConnectionFailed);
  EFI_STATUS status = EFI_SUCCESS;
  switch (gConnectionType) {
    case ConnectionType::Dhcp: status = ConnectDhcp(); break;
    case ConnectionType::Pppoe: status = ConnectPppoe(); break;
    case ConnectionType::FixedIp: TakeFixedAddresses(); break;
    case ConnectionType::None: return EFI_NOT_READY;
  }
  if (EFI_ERROR(status)) return status;
  status = ResolveServer();
  if (EFI_ERROR(status)) return status;
  return ConnectHttp();
}

EFI_STATUS ConnectWithFixedAddresses() {
  UINTN count = 0;
  EFI_HANDLE* raw = nullptr;
  const EFI_STATUS located =
      gBS->LocateHandleBuffer(ByProtocol, &EFI_IP4_CONFIG_PROTOCOL::kGuid, nullptr, &count, &raw);
  if (raw) gBS->FreePool(raw);
  if (EFI_ERROR(located)) {
    Trace("Locate Handle Buffer support Ip4 Config = %r\n", located);
    return located;
  }
  gNicIndex = 0;
  EFI_STATUS status = ConnectAndFetchIndex();
  if (status != EFI_SUCCESS && count == 2) {
    gNicIndex = 1;
    status = ConnectAndFetchIndex();
  }
  if (status == EFI_SUCCESS) {
    FetchUpdateIndex();
  } else {
    ReportNetworkResult(NetworkResult::ConnectionFailed);
  }
  return status;
}

void FetchUpdateIndex() {
  const std::string path = std::string(kIndexRoot) + gProfile->index_folder + kBoardModel + kIndexSuffix;
  const EFI_STATUS status = gHttp->GET_Idx(gHttp, gHttpInstance, gUpdateServerHost, path.c_str());
  if (EFI_ERROR(status)) return ReportNetworkResult(NetworkResult::IndexNotFound);
  SetFlashInternetButton(str::kFlashInternetOnline);

  const UPDATE_INDEX_ENTRY* newest =
      gHttpInstance && gHttpInstance->IndexEntryCount > 0 ? gHttpInstance->IndexEntries : nullptr;
  if (!newest || !newest->Name || !newest->Path) return ReportNetworkResult(NetworkResult::IndexNotFound);
  if (newest->Version <= RunningVersion()) return ReportNetworkResult(NetworkResult::UpToDate);

  // The server's path and name must fit the room of the path that the download asks for.
  std::u16string path_and_name = std::u16string(newest->Path) + u"/" + newest->Name;
  if (path_and_name.size() >= kRomPathCapacity) return ReportNetworkResult(NetworkResult::IndexNotFound);
  gRomPath = std::move(path_and_name);

  SetNodeText(str::kDownloadImageName, newest->Name, gNetworkPage, network_key::kImageName);
  // Hidden before the panel shows, which is then seen whole as it is: nothing is drawn in between.
  SetDownloadingShown(false);
  ShowNetworkPageWith(network_key::kDownloadPanel, network_key::kDownloadOk);
}

void ReportNetworkResult(NetworkResult kind) {
  gReported = true;
  CopyStringToNode(str::kNetworkResultTitle, network_key::kResultTitle, str::kNetworkFailedTitle);
  CopyStringToNode(str::kNetworkResultText, network_key::kResultText, str::kNetworkFailedText);
  switch (kind) {
    case NetworkResult::IndexNotFound:
    case NetworkResult::DownloadFailed:
      CopyStringToNode(str::kNetworkResultTitle, network_key::kResultTitle, str::kNetworkNotFoundTitle);
      CopyStringToNode(str::kNetworkResultText, network_key::kResultText, str::kNetworkNotFoundText);
      [[fallthrough]];
    case NetworkResult::Disconnected:
      if (InterfacesOpen()) StopConnection(gNetworkConnected ? gConnectedType : gConnectionType);
      gCableHandles.Free();
      gPppoeHandles.Free();
      gDnsHandles.Free();
      gHttpHandles.Free();
      if (gNetworkConnected) {
        SetFlashInternetButton(str::kFlashInternetOffline);
        gNetworkConnected = false;
      }
      break;
    case NetworkResult::UpToDate:
      CopyStringToNode(str::kNetworkResultTitle, network_key::kResultTitle, str::kNetworkUpToDateTitle);
      CopyStringToNode(str::kNetworkResultText, network_key::kResultText, str::kNetworkUpToDateText);
      break;
    case NetworkResult::ConnectionFailed: break;
  }
  ShowNetworkPageWith(network_key::kResultPanel, network_key::kResultOk);
}

void OnDownloadOkButton(MENU_ITEM&, const Value*) {
  SetDownloadingShown(true);
  if (MENU_NODE* line = FindNodeByKey(gNetworkPage, network_key::kDownloading)) {
    RaiseDirtyLevel(line->dirty, dirty::kRebuild);
    if (line->widget) ApplyDirtyLevel(*line);
  }
  PumpFlashPageOnce();
  const std::string path = AsciiPath(gRomPath);
  const std::u16string title = Text(str::kNetworkProgressTitle);
  const std::u16string text = Text(str::kNetworkProgressText);
  ShowDownloadProgress(true, title, text);
  UINT8* image = nullptr;
  UINT64 length = 0;
  const EFI_STATUS status =
      gDownload->Download_File(gDownload, gUpdateServerHost, path.c_str(), kUnzip, kSaveToUsb, &image, &length);
  ShowDownloadProgress(false, title, text);
  if (EFI_ERROR(status) || !image) return ReportNetworkResult(NetworkResult::DownloadFailed);
  UpdateFromDownload(Bytes(image, length));
  ShowPage(gCurrentPage, static_cast<MENU_ITEM*>(nullptr));
}

EFI_STATUS ShowDownloadProgress(bool show, std::u16string_view title, std::u16string_view text) {
  if (show && !gProgress.up) {
    gProgress.title = title;
    gProgress.text = text;
    const EFI_STATUS status = InfoBox(InfoBoxOperation::Open, 0);
    if (status == EFI_NOT_FOUND) return status;
    gProgress.timer.Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnDownloadProgressTimer, &gProgress);
    gProgress.timer.SetTimer(TimerPeriodic, kProgressInterval);
    gProgress.percent = 0;
    gProgress.up = true;
    return EFI_SUCCESS;
  }
  if (!show && gProgress.up) {
    // The timer goes first, so that no tick draws the box again once it is closed.
    gProgress.timer.Close();
    InfoBox(InfoBoxOperation::Close, gProgress.percent);
    gProgress.up = false;
    return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}

void EFIAPI OnDownloadProgressTimer(EFI_EVENT, void* context) {
  auto& progress = *static_cast<DownloadProgress*>(context);
  UINT64 total = 0;
  UINT64 received = 0;
  gDownload->GetDownloadProgress(gDownload, &total, &received);
  if (total != 0) progress.percent = received * kPercent / total;
  InfoBox(InfoBoxOperation::Update, progress.percent);
}
