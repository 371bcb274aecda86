// An add-in card's driver that serves adapter.forms, and a board on which a user edits those forms.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "engine/values/callbacks.h"
#include "engine/variables/cache.h"
#include "platform/device_path.h"
#include "tests/engine/values/adapter.forms.h"
#include "tests/sim/bound_protocol.h"
#include "tests/support/sim_board.h"

class Adapter {
 public:
  struct Call {
    EFI_BROWSER_ACTION action;
    EFI_QUESTION_ID question;
    IfrType type;
    EFI_IFR_TYPE_VALUE* value;
    EFI_BROWSER_ACTION_REQUEST* request;
  };

  explicit Adapter(sim::Hii& hii);

  std::u16string Header(const EFI_GUID& guid, std::u16string_view name) const;

  EFI_HII_HANDLE hii_handle = nullptr;
  Buffer config = Buffer(adapter_forms::config_store::kSize);
  Buffer port = {0, 0};
  std::map<std::u16string, std::u16string> named = {{u"ID", u"0A01"}, {u"Label", u"00480069"}};

  // Without one, every callback is unsupported.
  std::function<EFI_STATUS(const Call&)> on_callback;
  EFI_STATUS route_result = EFI_SUCCESS;

 private:
  EFI_STATUS ExtractConfig(const CHAR16* request, const CHAR16** progress, CHAR16** results);
  EFI_STATUS RouteConfig(const CHAR16* configuration, const CHAR16** progress);
  EFI_STATUS Callback(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, IfrType type, EFI_IFR_TYPE_VALUE* value,
                      EFI_BROWSER_ACTION_REQUEST* request);
  Buffer* BlockOf(std::u16string_view text);

  DevicePath path_;
  sim::Bound<EFI_HII_CONFIG_ACCESS_PROTOCOL, Adapter> access_{this};
};

class AdapterTest : public testing::Test {
 protected:
  // Powers on and merges the forms, as entering the setup does.
  void EnterSetup();

  const CONTROL_INFO& Question(EFI_QUESTION_ID id) const;
  Buffer Shown(EFI_QUESTION_ID id) const;
  // What the setup does when the user has picked a value.
  EFI_STATUS Change(EFI_QUESTION_ID id, const Buffer& value);

  // Stands in for the message box, as the setup does while it runs, and notes "title: text".
  static inline std::vector<std::u16string> messages;

  SimBoard machine;
  Adapter adapter{machine.hii};
};

// The bytes of a text field of `characters`.
Buffer TextField(std::u16string_view text, size_t characters);
