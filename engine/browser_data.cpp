#include "engine/browser_data.h"

#include "platform/owners.h"
#include "platform/text.h"
#include "platform/uefi/hii_config.h"

namespace {

// Config routing wants a header, but does not look at it when it fills in values from a block.
constexpr std::u16string_view kDummyHeader = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";

// Turns a response into the request that would produce it.
std::u16string RemoveConfigValues(std::u16string text) {
  for (size_t at = 0; (at = text.find(u"&VALUE=", at)) != text.npos;) text.erase(at, text.find(u'&', at + 1) - at);
  return text;
}

}  // namespace

EFI_STATUS SetBrowserData(Bytes value, const EFI_GUID& store_guid, const CHAR16* store_name) {
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (!browser || !routing) return EFI_NOT_FOUND;

  UINTN size = 0;
  EFI_STATUS status = browser->BrowserCallback(browser, &size, nullptr, true, &store_guid, store_name);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  std::u16string current(size / sizeof(CHAR16) + 1, u'\0');
  status = browser->BrowserCallback(browser, &size, current.data(), true, &store_guid, store_name);
  if (EFI_ERROR(status)) return status;

  const auto request = RemoveConfigValues(std::u16string(kDummyHeader) + current.c_str());
  CHAR16* response = nullptr;
  const CHAR16* progress = nullptr;
  status = routing->BlockToConfig(routing, request.c_str(), value.data(), value.size(), &response, &progress);
  if (EFI_ERROR(status)) return status;
  const PoolPtr<CHAR16> owner(response);

  size = (BoundedText(response).size() + 1) * sizeof(CHAR16);
  return browser->BrowserCallback(browser, &size, response, false, &store_guid, store_name);
}
