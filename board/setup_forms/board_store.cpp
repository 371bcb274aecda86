#include "board/setup_forms/board_store.h"

#include "board/settings/board_variable.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/variables.h"

namespace board {
namespace {

template <typename Units>
std::u16string HexText(const Units& units, const CHAR16* format) {
  std::u16string text;
  for (const auto unit : units) text += Format(format, unit);
  return text;
}

// The start of every configuration string about the store.
std::u16string StoreHeader() {
  return u"GUID=" + HexText(BytesOf(kBoardVariableGuid), u"%02x") + u"&NAME=" +
         HexText(std::u16string_view(kBoardVariableName), u"%04x") + u"&PATH=";
}

bool IsAboutStore(std::u16string_view configuration) {
  const std::u16string header = StoreHeader();
  return EqualsIgnoringCase(configuration.substr(0, header.size()), header);
}

}  // namespace

EFI_STATUS ExtractBoardStore(EFI_HANDLE driver, const CHAR16* request, const CHAR16** progress, CHAR16** results) {
  if (!progress || !results) return EFI_INVALID_PARAMETER;
  *progress = request;
  if (request && !IsAboutStore(request)) return EFI_NOT_FOUND;

  std::u16string blocks = request ? request : StoreHeader() + HexText(PathOfHandle(driver), u"%02x");
  const size_t request_length = request ? blocks.size() : 0;
  if (blocks.find(u"&OFFSET=") == blocks.npos) blocks += Format(u"&OFFSET=0&WIDTH=%x", sizeof(BOARD_VARIABLE));

  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const BOARD_VARIABLE settings = ReadBoardVariable();
  const CHAR16* reached = blocks.c_str();
  const EFI_STATUS status =
      routing->BlockToConfig(routing, blocks.c_str(), BytesOf(settings).data(), sizeof(settings), results, &reached);
  if (request) *progress = request + std::min<size_t>(reached - blocks.c_str(), request_length);
  return status;
}

EFI_STATUS RouteBoardStore(const CHAR16* configuration, const CHAR16** progress) {
  if (!configuration || !progress) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  if (!IsAboutStore(configuration)) return EFI_NOT_FOUND;

  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  BOARD_VARIABLE settings = ReadBoardVariable();
  UINTN size = sizeof(settings);
  EFI_STATUS status = routing->ConfigToBlock(routing, configuration, MutableBytesOf(settings).data(), &size, progress);
  if (EFI_ERROR(status)) return status;
  status = WriteVariable(kBoardVariableName, kBoardVariableGuid, kStoredBootTime, BytesOf(settings));
  PublishAssetTag();
  return status;
}

void PublishAssetTag() {
  const BOARD_VARIABLE settings = ReadBoardVariable();
  const std::u16string_view tag = settings.publish_asset_tag ? FieldText(settings.asset_tag) : u"";
  const EFI_STATUS status =
      WriteVariable(kPublishedAssetTagName, kBoardVariableGuid, kVolatileRuntime, ElementBytes(tag));
  if (EFI_ERROR(status) && !tag.empty()) Trace("setup forms: cannot publish the asset tag: %r\n", status);
}

}  // namespace board
