/*
 * Keeps package lists in memory and serves the UEFI HII database protocol from them. A list and a
 * listener are each known by the address of their list node, so a handle is checked by comparing
 * addresses. AddPackages and RemovePackages change the packages and call Notify for each one;
 * NewPackageList, UpdatePackageList and RemovePackageList combine them at raised priority. String
 * packages are held parsed and turned back into bytes on demand, while the others stay as bytes.
 */
#include "tests/sim/hii/database.h"

#include "platform/device_path.h"
#include "platform/owners.h"
#include "tests/sim/hii/packages.h"

namespace sim {
namespace {

// The order in which packages are exported and removed, whatever order they came in. Other types are dropped.
constexpr UINT8 kPackageOrder[] = {
    EFI_HII_PACKAGE_TYPE_GUID, EFI_HII_PACKAGE_FORMS,  EFI_HII_PACKAGE_KEYBOARD_LAYOUT, EFI_HII_PACKAGE_STRINGS,
    EFI_HII_PACKAGE_FONTS,     EFI_HII_PACKAGE_IMAGES, EFI_HII_PACKAGE_SIMPLE_FONTS,    EFI_HII_PACKAGE_DEVICE_PATH};

// A GUID goes with the GUID type, and with no other.
bool IsValidFilter(UINT8 type, const EFI_GUID* guid) {
  return (type == EFI_HII_PACKAGE_TYPE_GUID) == (guid != nullptr);
}

// Strings are checked apart because they are not in `other_packages`. The content of a GUID
// package begins with its GUID, and callers pass a GUID with that type only.
bool Holds(const PackageList& list, UINT8 type, const EFI_GUID* guid) {
  if (type == EFI_HII_PACKAGE_TYPE_ALL) return true;
  if (type == EFI_HII_PACKAGE_STRINGS) return !list.strings.empty();
  return std::any_of(list.other_packages.begin(), list.other_packages.end(), [=](const Buffer& package) {
    return PackageType(package) == type && (!guid || ReadAt<EFI_GUID>(PackageContent(package)) == *guid);
  });
}

}  // namespace

// Returns copies, which lets RemovePackages erase from the list while it walks the result.
std::vector<Buffer> PackageList::PackagesOf(UINT8 type) const {
  std::vector<Buffer> packages;
  if (type == EFI_HII_PACKAGE_STRINGS) {
    for (const StringPackage& package : strings) packages.push_back(package.Serialize());
  }
  for (const Buffer& package : other_packages) {
    if (PackageType(package) == type) packages.push_back(package);
  }
  return packages;
}

StringPackage* PackageList::Strings(std::string_view primary_language) {
  for (StringPackage& package : strings) {
    if (package.PrimaryLanguage() == primary_language) return &package;
  }
  return nullptr;
}

// Takes the largest count, as the languages can differ in length until AddPackages has levelled
// them.
size_t PackageList::StringCount() const {
  size_t count = 0;
  for (const StringPackage& package : strings) count = std::max(count, package.texts.size());
  return count;
}

// Packages of one type keep the order in which they were added.
Buffer PackageList::Export() const {
  std::vector<Buffer> packages;
  for (const UINT8 type : kPackageOrder) {
    for (Buffer& package : PackagesOf(type)) packages.push_back(std::move(package));
  }
  return MakePackageList(guid, packages);
}

HiiDatabase::HiiDatabase(EFI_HANDLE& handle) {
  protocol_.NewPackageList = Method<&HiiDatabase::NewPackageList>::Call;
  protocol_.RemovePackageList = Method<&HiiDatabase::RemovePackageList>::Call;
  protocol_.UpdatePackageList = Method<&HiiDatabase::UpdatePackageList>::Call;
  protocol_.ListPackageLists = Method<&HiiDatabase::ListPackageLists>::Call;
  protocol_.ExportPackageLists = Method<&HiiDatabase::ExportPackageLists>::Call;
  protocol_.RegisterPackageNotify = Method<&HiiDatabase::RegisterPackageNotify>::Call;
  protocol_.UnregisterPackageNotify = Method<&HiiDatabase::UnregisterPackageNotify>::Call;
  protocol_.GetPackageListHandle = Method<&HiiDatabase::GetPackageListHandle>::Call;
  InstallProtocol(handle, protocol_.Interface());
}

// Compares addresses without following `handle`, so a null or unknown one just yields null.
PackageList* HiiDatabase::Find(EFI_HII_HANDLE handle) {
  for (PackageList& list : lists_) {
    if (&list == handle) return &list;
  }
  return nullptr;
}

void HiiDatabase::Notify(EFI_HII_DATABASE_NOTIFY_TYPE type, PackageList& list, Bytes package) {
  // Walks a copy, so a listener may register or unregister from within its call. The GUID pointer
  // it receives points into that copy and is dead once this function returns.
  for (const Listener& listener : std::list(listeners_)) {
    if (listener.type != type || listener.package_type != PackageType(package)) continue;
    listener.notify(listener.package_type, listener.package_guid ? &*listener.package_guid : nullptr,
                    reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data()), &list, type);
  }
}

// A listener is called inside the change, at notify priority, as each package goes in. So it sees a list that is not
// yet whole, and that has no driver handle yet.
EFI_STATUS HiiDatabase::NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver,
                                       EFI_HII_HANDLE* handle) {
  const auto packages = header && handle ? SplitPackageList(header) : std::nullopt;
  if (!packages) return EFI_INVALID_PARAMETER;
  const EFI_GUID guid = *ReadAt<EFI_GUID>(BytesOf(*header));
  // The same GUID may come again from another driver; only the pair must be new.
  for (const PackageList& list : lists_) {
    if (list.guid == guid && list.driver == driver) return EFI_INVALID_PARAMETER;
  }

  const RaisedTpl locked(TPL_NOTIFY);
  PackageList& list = lists_.emplace_back(PackageList{guid});
  if (const EFI_STATUS status = AddPackages(list, *packages, EFI_HII_DATABASE_NOTIFY_NEW_PACK); EFI_ERROR(status)) {
    return status;
  }
  list.driver = driver;
  const auto* path = driver ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver) : nullptr;
  // Config routing finds a store's list by its device path package, so a list without one gets it
  // from the driver's handle. By now `driver` is set, so listeners do see it for this package.
  if (path && !Holds(list, EFI_HII_PACKAGE_DEVICE_PATH, nullptr)) {
    // AddPackages can fail only on string packages, so its status needs no check here.
    AddPackages(list, {MakePackage(EFI_HII_PACKAGE_DEVICE_PATH, PathBytes(path))}, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  }
  *handle = &list;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::RemovePackageList(EFI_HII_HANDLE handle) {
  PackageList* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  const RaisedTpl locked(TPL_NOTIFY);
  // The list is still in `lists_` here, so a listener can use its handle; the handle dies with the
  // node below.
  for (const UINT8 type : kPackageOrder) RemovePackages(*list, type);
  lists_.remove_if([=](const PackageList& candidate) { return &candidate == list; });
  return EFI_SUCCESS;
}

// Every type of package that the new list has is replaced as a whole; the other types stay.
EFI_STATUS HiiDatabase::UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header) {
  const auto packages = header ? SplitPackageList(header) : std::nullopt;
  if (!packages) return EFI_INVALID_PARAMETER;
  PackageList* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  const RaisedTpl locked(TPL_NOTIFY);
  // All removals come before the first addition: removing and adding package by package would
  // throw out a new package when the next one has the same type. A repeated type finds nothing
  // left the second time.
  for (const Buffer& package : *packages) RemovePackages(*list, PackageType(package));
  return AddPackages(*list, *packages, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
}

EFI_STATUS HiiDatabase::ListPackageLists(UINT8 package_type, const EFI_GUID* package_guid, UINTN* size,
                                         EFI_HII_HANDLE* handles) {
  // `handles` may be null when the size is 0, which is how a caller asks for the size.
  if (!size || (*size != 0 && !handles) || !IsValidFilter(package_type, package_guid)) return EFI_INVALID_PARAMETER;
  size_t needed = 0;
  for (PackageList& list : lists_) {
    if (!Holds(list, package_type, package_guid)) continue;
    needed += sizeof(EFI_HII_HANDLE);
    if (needed <= *size) *handles++ = &list;
  }
  if (needed == 0) return EFI_NOT_FOUND;
  // The exchange stores the needed size and returns the caller's. With three matches and handles
  // of 8 bytes, a size of 16 receives two handles, becomes 24 and gives EFI_BUFFER_TOO_SMALL.
  return std::exchange(*size, needed) < needed ? EFI_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

// After success `size` is as the caller set it.
EFI_STATUS HiiDatabase::ExportPackageLists(EFI_HII_HANDLE handle, UINTN* size, EFI_HII_PACKAGE_LIST_HEADER* buffer) {
  if (!size || (*size != 0 && !buffer)) return EFI_INVALID_PARAMETER;
  if (handle && !Find(handle)) return EFI_NOT_FOUND;
  std::vector<std::pair<PackageList*, Buffer>> exports;
  size_t needed = 0;
  for (PackageList& list : lists_) {
    // A null handle selects every list. Each is serialized once, so that the size checked and the
    // bytes copied agree.
    if (!handle || handle == &list) needed += exports.emplace_back(&list, list.Export()).second.size();
  }
  if (needed == 0) return EFI_NOT_FOUND;
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  auto* out = reinterpret_cast<uint8_t*>(buffer);
  for (const auto& [list, bytes] : exports) {
    const auto packages = SplitPackageList(AsPackageList(bytes));
    // Reached only when the buffer is large enough, so asking for the size notifies nobody.
    for (const Buffer& package : *packages) Notify(EFI_HII_DATABASE_NOTIFY_EXPORT_PACK, *list, package);
    out = std::copy(bytes.begin(), bytes.end(), out);
  }
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::RegisterPackageNotify(UINT8 package_type, const EFI_GUID* package_guid,
                                              EFI_HII_DATABASE_NOTIFY notify, EFI_HII_DATABASE_NOTIFY_TYPE type,
                                              EFI_HANDLE* registration) {
  if (!registration || !IsValidFilter(package_type, package_guid)) return EFI_INVALID_PARAMETER;
  const auto guid = package_guid ? std::optional(*package_guid) : std::nullopt;
  *registration = &listeners_.emplace_back(Listener{package_type, guid, notify, type});
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::UnregisterPackageNotify(EFI_HANDLE registration) {
  const size_t removed = listeners_.remove_if([=](const Listener& listener) { return &listener == registration; });
  return removed ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS HiiDatabase::GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  // While NewPackageList adds the caller's packages, the driver is still null and is returned so,
  // with success.
  const PackageList* list = Find(handle);
  if (!list || !driver) return EFI_INVALID_PARAMETER;
  *driver = list->driver;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::AddPackages(PackageList& list, const std::vector<Buffer>& packages,
                                    EFI_HII_DATABASE_NOTIFY_TYPE type) {
  for (const Buffer& package : packages) {
    if (PackageType(package) == EFI_HII_PACKAGE_STRINGS) {
      auto strings = StringPackage::Parse(package);
      if (!strings) return EFI_INVALID_PARAMETER;
      // A list holds at most one string package per language.
      if (list.Strings(strings->PrimaryLanguage())) return EFI_UNSUPPORTED;
      list.strings.push_back(std::move(*strings));
    } else {
      list.other_packages.push_back(package);
    }
    Notify(type, list, package);
  }
  // Levels all languages to the longest, so that an index valid in one is valid in all: with 5
  // texts in one and 3 in another, the shorter gains 2.
  for (StringPackage& strings : list.strings) strings.texts.resize(list.StringCount());
  return EFI_SUCCESS;
}

// A listener is called while the package is still there.
void HiiDatabase::RemovePackages(PackageList& list, UINT8 package_type) {
  for (const Buffer& package : list.PackagesOf(package_type)) {
    Notify(EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, list, package);
    if (package_type == EFI_HII_PACKAGE_STRINGS) {
      // PackagesOf returns strings in the order of this vector and each round drops one, so the
      // first is the package just announced.
      list.strings.erase(list.strings.begin());
    } else {
      list.other_packages.erase(std::find(list.other_packages.begin(), list.other_packages.end(), package));
    }
  }
}

}  // namespace sim
