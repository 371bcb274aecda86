// The network page of the Internet update and the flow behind it: the user picks DHCP, PPPoE or fixed addresses, the
// flow connects and fetches the update index, offers the newest image and hands its download to the flash utility's
// check and write. One of the page's five panels is visible at a time.
#pragma once

#include <string_view>

#include "gui/menu/menu_types.h"
#include "platform/uefi/hii.h"

// The connection type being tried, and the pending choice on the connection-type panel (None: no choice yet).
enum class ConnectionType : UINT64 { None = 0, Dhcp = 1, Pppoe = 2, FixedIp = 3 };

// What the result panel tells.
enum class NetworkResult : UINT64 {
  ConnectionFailed = 0,  // Before a connection existed: nothing to disconnect.
  Disconnected = 1,      // The connection failed after it began: it is taken down.
  IndexNotFound = 2,
  DownloadFailed = 3,
  UpToDate = 4,
};

// Node keys of the network page (own id + 2048).
namespace network_key {
inline constexpr UINT32 kRoot = 0xab032 + 2048;
inline constexpr UINT32 kConnectionPanel = 0xab035 + 2048;
inline constexpr UINT32 kDhcpButton = 0xab03a + 2048;
inline constexpr UINT32 kPppoeButton = 0xab03b + 2048;
inline constexpr UINT32 kFixedIpButton = 0xab03c + 2048;
inline constexpr UINT32 kConnectionNext = 0xab03d + 2048;
inline constexpr UINT32 kConnectionCancel = 0xab03e + 2048;
inline constexpr UINT32 kPppoePanel = 0xab03f + 2048;
inline constexpr UINT32 kAccountBox = 0xab044 + 2048;
inline constexpr UINT32 kPasswordBox = 0xab046 + 2048;
inline constexpr UINT32 kPppoeBack = 0xab047 + 2048;
inline constexpr UINT32 kPppoeOk = 0xab048 + 2048;
inline constexpr UINT32 kFixedIpPanel = 0xab049 + 2048;
// The 16 octet boxes have every second key from here, in the order of gFixedIpOctets but for the headings: the
// first box of each address follows its heading's key.
inline constexpr UINT32 kFirstOctetBox = 0xab04e + 2048;
inline constexpr UINT32 kFixedIpBack = 0xab06f + 2048;
inline constexpr UINT32 kFixedIpOk = 0xab070 + 2048;
inline constexpr UINT32 kDownloadPanel = 0xab071 + 2048;
inline constexpr UINT32 kImageName = 0xab075 + 2048;
inline constexpr UINT32 kDownloading = 0xab077 + 2048;
inline constexpr UINT32 kDownloadOk = 0xab078 + 2048;
inline constexpr UINT32 kDownloadCancel = 0xab079 + 2048;
inline constexpr UINT32 kResultPanel = 0xab07a + 2048;
inline constexpr UINT32 kResultTitle = 0xab07b + 2048;
inline constexpr UINT32 kResultText = 0xab07c + 2048;
inline constexpr UINT32 kResultOk = 0xab07d + 2048;
}  // namespace network_key

// The key of octet box `index` (0 to 15, in the order of gFixedIpOctets).
constexpr UINT32 OctetBoxKey(size_t index) {
  return network_key::kFirstOctetBox + static_cast<UINT32>(index / 4 * 8 + index % 4 * 2);
}

inline ConnectionType gConnectionType = ConnectionType::None;
inline ConnectionType gConnectionChoice = ConnectionType::None;
inline bool gNetworkConnected = false;
inline ConnectionType gConnectedType = ConnectionType::None;
// Which of the first two handles of each protocol is used.
inline UINT8 gNicIndex = 0;
inline MENU_NODE* gNetworkPage = nullptr;
// The key of the panel shown now.
inline UINT32 gNetworkPanel = network_key::kConnectionPanel;

// The page
void BuildNetworkPage();
void ShowNetworkPanel(UINT32 panel_key, UINT32 focus_key);
void HideNetworkPanel(UINT32 panel_key);
// Over gCurrentPage: the network page with the focus on DHCP and only `panel_key` visible, focused on `focus_key`.
void ShowNetworkPageWith(UINT32 panel_key, UINT32 focus_key);
// Shows or hides the "Downloading, please wait" line.
void SetDownloadingShown(bool shown);
// Stores `text` as it stands as string `id` and makes the node of `node_key` under `root` again.
void SetNodeText(EFI_STRING_ID id, std::u16string_view text, MENU_NODE* root, UINT32 node_key);
// The same on the network page with the text of string `source`.
void CopyStringToNode(EFI_STRING_ID target, UINT32 node_key, EFI_STRING_ID source);
// Sends Enter to the edit box of `node_key`, so that it commits what the user typed.
void CommitEditBox(UINT32 node_key);

// The flow
EFI_STATUS InstallNetworkProtocols();
EFI_STATUS ConnectAndFetchIndex();
void FetchUpdateIndex();
void ReportNetworkResult(NetworkResult kind);
// The fixed-address attempt of the OK button: on the first network device, then on the second when there are two.
EFI_STATUS ConnectWithFixedAddresses();

// The progress box of a download: shown (TRUE) while none is up, or closed again. A timer brings its percentage up to
// date every 100 ms from the download's byte counts.
EFI_STATUS ShowDownloadProgress(bool show, std::u16string_view title, std::u16string_view text);
void EFIAPI OnDownloadProgressTimer(EFI_EVENT event, void* context);

// Button callbacks
void OnDhcpButton(MENU_ITEM& item, const Value* data);
void OnPppoeButton(MENU_ITEM& item, const Value* data);
void OnFixedIpButton(MENU_ITEM& item, const Value* data);
void OnConnectionNextButton(MENU_ITEM& item, const Value* data);
void OnNetworkCancelButton(MENU_ITEM& item, const Value* data);
void OnConnectionSettingsBack(MENU_ITEM& item, const Value* data);
void OnConnectionSettingsOk(MENU_ITEM& item, const Value* data);
void OnDownloadOkButton(MENU_ITEM& item, const Value* data);
void OnNetworkResultOk(MENU_ITEM& item, const Value* data);
