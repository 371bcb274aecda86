// A POST user-interface provider that shows nothing and records what it is asked. It installs itself.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/protocols/post_ui_provider.h"

struct UiProviderStandIn {
  // What every member that shows something returns, and the front end itself never does.
  static constexpr EFI_STATUS kResult = EFI_ALREADY_STARTED;

  struct Parameter {
    void* first;
    void* second;
  };

  UiProviderStandIn();

  template <typename T>
  T& Shared(PostUiParameter id) const {
    const Parameter& parameter = parameters.at(id);
    return *static_cast<T*>(parameter.first ? parameter.first : parameter.second);
  }

  POST_UI_PROVIDER_PROTOCOL protocol{};  // A test may replace any member.
  EFI_STATUS set_parameter_status = EFI_SUCCESS;
  std::map<PostUiParameter, Parameter> parameters;

  // A parameter's number for UiSetParameter, and for the others their name without "Ui".
  std::vector<std::string> calls;
};
