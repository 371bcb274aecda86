#include "tests/support/ui_provider.h"

#include <algorithm>

#include "platform/services.h"

namespace {

UiProviderStandIn* gProvider = nullptr;

template <size_t N>
struct Name {
  constexpr Name(const char (&literal)[N]) { std::copy_n(literal, N, text); }
  char text[N];
};

template <Name kName, typename Result, typename... Arguments>
Result EFIAPI Logged(Arguments...) {
  gProvider->calls.push_back(kName.text);
  if constexpr (std::is_same_v<Result, EFI_STATUS>)
    return UiProviderStandIn::kResult;
  else
    return Result();
}

EFI_STATUS EFIAPI SetParameter(PostUiParameter id, BOOLEAN set, void* first, void* second) {
  gProvider->calls.push_back(std::to_string(static_cast<UINTN>(id)));
  if (set) gProvider->parameters[id] = {first, second};
  return gProvider->set_parameter_status;
}

}  // namespace

UiProviderStandIn::UiProviderStandIn() {
  gProvider = this;
  protocol.UiShowMessageBox = Logged<"ShowMessageBox">;
  protocol.UiStartProgress = Logged<"StartProgress">;
  protocol.UiAdvanceProgress = Logged<"AdvanceProgress">;
  protocol.UiGetPostStatus = Logged<"GetPostStatus">;
  protocol.UiShowTimedMessageBox = Logged<"ShowTimedMessageBox">;
  protocol.UiShowMenu = Logged<"ShowMenu">;
  protocol.UiShowMessageBoxEx = Logged<"ShowMessageBoxEx">;
  protocol.UiShowInfoBox = Logged<"ShowInfoBox">;
  protocol.UiShowTextEntryForm = Logged<"ShowTextEntryForm">;
  protocol.UiReadPasswordKeys = Logged<"ReadPasswordKeys">;
  protocol.UiDrawPasswordPromptBox = Logged<"DrawPasswordPromptBox">;
  protocol.UiShowPasswordErrorBox = Logged<"ShowPasswordErrorBox">;
  protocol.UiInitialize = Logged<"Initialize">;
  protocol.UiSetParameter = SetParameter;
  protocol.UiPromptPassword = Logged<"PromptPassword">;
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &protocol);
}
