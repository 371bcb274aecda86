#include "engine/values/config_routing.h"

#include "engine/text/hex.h"
#include "engine/text/hii_strings.h"
#include "engine/values/config_strings.h"
#include "engine/values/driver_calls.h"
#include "platform/device_path.h"
#include "platform/owners.h"

namespace {

// A network card's store that is shown but never written.
constexpr std::u16string_view kUndiStoreName = u"UndiNVData";
constexpr EFI_GUID kUndiStoreGuid = Guid("A31ABB16-C627-475B-988E-7EE0776740F3");

bool IsNameValue(const VARIABLE_INFO& info) { return info.flags & VARIABLE_FLAG_NAME_VALUE; }

// `source` is config routing, or a driver's config access. Empty when it refuses.
template <typename Protocol>
std::u16string ExtractConfig(const Protocol* source, EFI_HII_HANDLE owner, const std::u16string& request) {
  const ScopedValue context(gHiiContext, {owner});
  const ScopedValue in_call(gInBrowserCall, true);
  const CHAR16* progress = nullptr;
  CHAR16* results = nullptr;
  if (EFI_ERROR(source->ExtractConfig(source, request.c_str(), &progress, &results))) return {};
  return std::u16string(BoundedText(PoolPtr<CHAR16>(results).get()));
}

EFI_STATUS RouteConfig(const std::u16string& configuration) {
  const ScopedValue in_call(gInBrowserCall, true);
  const CHAR16* progress = nullptr;
  return gHiiConfigRouting->RouteConfig(gHiiConfigRouting, configuration.c_str(), &progress);
}

}  // namespace

EFI_STATUS BuildConfigHdr(const VARIABLE_INFO& info, std::u16string& header) {
  EFI_HANDLE driver = nullptr;
  if (const EFI_STATUS status = FindOwningDriver(info.hii_handle, driver); EFI_ERROR(status)) return status;
  const Bytes path = PathOfHandle(driver);
  if (path.empty()) return EFI_UNSUPPORTED;
  header = FormatConfigHdr(info.guid, info.Name(), path);
  return EFI_SUCCESS;
}

std::optional<Buffer> ExtractVariableConfig(const VARIABLE_INFO& info, size_t offset, size_t width) {
  std::u16string header;
  if (width == 0 || EFI_ERROR(BuildConfigHdr(info, header))) return std::nullopt;
  if (!IsNameValue(info)) {
    const auto request = header + FormatOffsetWidth(offset, width);
    return ParseBlockResponse(ExtractConfig(gHiiConfigRouting, info.hii_handle, request), width);
  }

  const EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  if (EFI_ERROR(FindConfigAccess(info.hii_handle, access))) return std::nullopt;
  const std::u16string name(info.Name());
  return ParseNamedResponse(ExtractConfig(access, info.hii_handle, header + u"&" + name), name, width);
}

EFI_STATUS RouteVariableConfig(const VARIABLE_INFO& info, Bytes value) {
  if (info.Name() == kUndiStoreName && info.guid == kUndiStoreGuid) return EFI_SUCCESS;
  std::u16string header;
  if (const EFI_STATUS status = BuildConfigHdr(info, header); EFI_ERROR(status)) return status;
  if (IsNameValue(info)) {
    return RouteConfig(header + u"&" + std::u16string(info.Name()) + u"=" + BufferToHexString(value) + u"&");
  }
  return RouteConfig(header + FormatOffsetWidth(0, value.size()) + u"&VALUE=" + BytesToHexReversed(value));
}

EFI_STATUS RouteActionConfig(const CONTROL_INFO& control) {
  if (control.Opcode().empty()) return EFI_UNSUPPORTED;
  const auto action = ReadAt<EFI_IFR_ACTION>(control.Opcode());
  if (!action || action->Header.Length != sizeof(EFI_IFR_ACTION)) return EFI_SUCCESS;
  if (action->QuestionConfig == 0 || action->QuestionConfig == kInvalidStringId) return EFI_SUCCESS;
  const auto configuration = GetHiiString(control.hii_handle, action->QuestionConfig);
  return configuration && !configuration->empty() ? RouteConfig(*configuration) : EFI_SUCCESS;
}
