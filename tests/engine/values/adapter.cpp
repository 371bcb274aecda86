#include "tests/engine/values/adapter.h"

#include <stdexcept>

#include "engine/values/questions.h"
#include "engine/variables/defaults.h"
#include "platform/owners.h"

using namespace adapter_forms;

Adapter::Adapter(sim::Hii& hii) {
  access_.ExtractConfig = sim::Method<&Adapter::ExtractConfig>::Call;
  access_.RouteConfig = sim::Method<&Adapter::RouteConfig>::Call;
  access_.Callback = sim::Method<&Adapter::Callback>::Call;
  path_.AppendNode(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kFormsetGuid));

  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, path_.Get());
  InstallProtocol(handle, access_.Interface());
  hii_handle = hii.Add(kPackageList, handle);
}

std::u16string Adapter::Header(const EFI_GUID& guid, std::u16string_view name) const {
  return sim::ConfigHeader(guid, name, path_.AsBytes());
}

Buffer* Adapter::BlockOf(std::u16string_view text) {
  if (text.starts_with(Header(config_store::kGuid, config_store::kName))) return &config;
  return text.starts_with(Header(port_store::kGuid, port_store::kName)) ? &port : nullptr;
}

EFI_STATUS Adapter::ExtractConfig(const CHAR16* request, const CHAR16** progress, CHAR16** results) {
  if (const Buffer* block = BlockOf(request)) {
    const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
    return routing->BlockToConfig(routing, request, block->data(), block->size(), results, progress);
  }
  for (const auto& [name, digits] : named) {
    if (request != Header(named_store::kGuid, name) + u"&" + name) continue;
    *results = CopyTextToPool(request + (u"=" + digits)).release();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS Adapter::RouteConfig(const CHAR16* configuration, const CHAR16** progress) {
  if (EFI_ERROR(route_result)) return route_result;
  const std::u16string_view text = configuration;
  if (Buffer* block = BlockOf(text)) {
    const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
    UINTN size = block->size();
    return routing->ConfigToBlock(routing, configuration, block->data(), &size, progress);
  }
  for (auto& [name, digits] : named) {
    const std::u16string start = Header(named_store::kGuid, name) + u"&" + name + u"=";
    if (!text.starts_with(start)) continue;
    digits = text.substr(start.size(), text.find(u'&', start.size()) - start.size());
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS Adapter::Callback(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, IfrType type,
                             EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
  return on_callback ? on_callback({action, question, type, value, request}) : EFI_UNSUPPORTED;
}

void AdapterTest::EnterSetup() {
  machine.PowerOn();
  machine.Post().ShowPostMessageBox = [](const CHAR16* title, const CHAR16* text, UINT8, UINT8*) EFIAPI {
    messages.push_back(std::u16string(title) + u": " + text);
    return EFI_SUCCESS;
  };
  if (EFI_ERROR(ReloadSetupData())) throw std::runtime_error("cannot load the setup data");
}

const CONTROL_INFO& AdapterTest::Question(EFI_QUESTION_ID id) const {
  for (const PAGE_INFO& page : gSetupData.pages) {
    if (page.hii_handle != adapter.hii_handle) continue;
    for (const ControlPtr& control : page.controls) {
      if (control->question_id == id && control->type != CONTROL_TYPE_NO_SUBMIT) return *control;
    }
  }
  throw std::runtime_error("no such question");
}

Buffer AdapterTest::Shown(EFI_QUESTION_ID id) const {
  const ValuePlace place = GetValuePlace(Question(id)).value();
  Buffer value(place.width);
  GetVariableValue(place.variable, place.offset, value);
  return value;
}

EFI_STATUS AdapterTest::Change(EFI_QUESTION_ID id, const Buffer& value) {
  const CONTROL_INFO& control = Question(id);
  const ValuePlace place = GetValuePlace(control).value();
  SaveControlOldValue(&control);
  const EFI_STATUS status = SetVariableValue(place.variable, place.offset, value);
  if (EFI_ERROR(status) || !(control.flags & CONTROL_FLAG_CALLBACK)) return status;
  return CallControlCallback(control, id, CALLBACK_ACTION_CHANGE);
}

Buffer TextField(std::u16string_view text, size_t characters) {
  Buffer field(characters * sizeof(CHAR16));
  CopyBytes(field, ElementBytes(text));
  return field;
}
