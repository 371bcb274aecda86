// The HII database: the package lists that drivers register, and the notifications of their changes.
#pragma once

#include <list>
#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/hii.h"
#include "tests/sim/bound_protocol.h"
#include "tests/sim/hii/string_package.h"

namespace sim {

// Its address is its HII handle.
struct PackageList {
  // Each with its header.
  std::vector<Buffer> PackagesOf(UINT8 type) const;
  // Returns null when no package has that language. The pointer lasts only until `strings`
  // changes.
  StringPackage* Strings(std::string_view primary_language);
  // The number of texts in the longest language, 0 without string packages.
  size_t StringCount() const;
  Buffer Export() const;

  // Together with `driver` it identifies a list: NewPackageList refuses a pair that is already
  // there.
  EFI_GUID guid;
  // Null until NewPackageList has added the caller's packages.
  EFI_HANDLE driver = nullptr;
  // Kept parsed; AddPackages ends by giving them all the same number of texts.
  std::vector<StringPackage> strings;
  // Whole packages with their headers, of the types other than strings.
  std::vector<Buffer> other_packages;
};

// Keyboard layouts are kept as packages only: the three functions for them are absent.
class HiiDatabase {
 public:
  explicit HiiDatabase(EFI_HANDLE& handle);

  EFI_HII_DATABASE_PROTOCOL* Protocol() { return &protocol_; }
  const std::list<PackageList>& Lists() const { return lists_; }
  PackageList* Find(EFI_HII_HANDLE handle);
  size_t ListenerCount() const { return listeners_.size(); }

  // Calls the matching listeners before it returns; `package` includes its header.
  void Notify(EFI_HII_DATABASE_NOTIFY_TYPE type, PackageList& list, Bytes package);

 private:
  // Its address is the registration that the caller gets.
  struct Listener {
    UINT8 package_type;
    // Set for the GUID package type and for no other.
    std::optional<EFI_GUID> package_guid;
    EFI_HII_DATABASE_NOTIFY notify;
    EFI_HII_DATABASE_NOTIFY_TYPE type;
  };

  EFI_STATUS NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
  EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
  EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header);
  EFI_STATUS ListPackageLists(UINT8 package_type, const EFI_GUID* package_guid, UINTN* size, EFI_HII_HANDLE* handles);
  EFI_STATUS ExportPackageLists(EFI_HII_HANDLE handle, UINTN* size, EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS RegisterPackageNotify(UINT8 package_type, const EFI_GUID* package_guid, EFI_HII_DATABASE_NOTIFY notify,
                                   EFI_HII_DATABASE_NOTIFY_TYPE type, EFI_HANDLE* registration);
  EFI_STATUS UnregisterPackageNotify(EFI_HANDLE registration);
  EFI_STATUS GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver);

  EFI_STATUS AddPackages(PackageList& list, const std::vector<Buffer>& packages, EFI_HII_DATABASE_NOTIFY_TYPE type);
  void RemovePackages(PackageList& list, UINT8 package_type);

  Bound<EFI_HII_DATABASE_PROTOCOL, HiiDatabase> protocol_{this};
  // Nodes of a std::list keep their addresses as others come and go, which handles, and
  // registrations below, depend on.
  std::list<PackageList> lists_;
  std::list<Listener> listeners_;
};

}  // namespace sim
