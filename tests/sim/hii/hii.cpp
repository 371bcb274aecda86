/*
 * Gives tests short calls into the simulated HII driver: a package list goes in through the
 * database protocol, and strings come straight out of the stored packages.
 */
#include "tests/sim/hii/hii.h"

#include <stdexcept>

namespace sim {

EFI_HII_HANDLE Hii::Add(Bytes package_list, EFI_HANDLE driver) {
  const auto* protocol = database_.Protocol();
  EFI_HII_HANDLE handle = nullptr;
  if (EFI_ERROR(protocol->NewPackageList(protocol, AsPackageList(package_list), driver, &handle))) {
    throw std::invalid_argument("the HII database refused the package list");
  }
  return handle;
}

// An unknown handle, language or id gives nothing, while an existing empty string comes back as an
// empty value.
std::optional<std::u16string> Hii::String(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language) {
  PackageList* list = database_.Find(handle);
  const StringPackage* package = list ? list->Strings(language) : nullptr;
  const std::u16string* text = package ? package->Find(id) : nullptr;
  return text ? std::optional(*text) : std::nullopt;
}

}  // namespace sim
