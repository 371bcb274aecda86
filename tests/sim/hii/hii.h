// The firmware's HII driver: database, strings, font and config routing on one handle.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/sim/hii/config_routing.h"
#include "tests/sim/hii/database.h"
#include "tests/sim/hii/font.h"
#include "tests/sim/hii/packages.h"
#include "tests/sim/hii/strings.h"

namespace sim {

class Hii {
 public:
  // Registers a package list as its driver would; throws when the database refuses it.
  EFI_HII_HANDLE Add(Bytes package_list, EFI_HANDLE driver = nullptr);

  std::optional<std::u16string> String(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language = "en-US");

  HiiDatabase& Database() { return database_; }
  HiiConfigRouting& Routing() { return routing_; }

 private:
  EFI_HANDLE handle_ = nullptr;
  HiiDatabase database_{handle_};
  HiiStrings strings_{handle_, database_};
  HiiFont font_{handle_, database_};
  HiiConfigRouting routing_{handle_, database_};
};

}  // namespace sim
