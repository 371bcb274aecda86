#include "board/setup_forms/driver_formsets.h"

#include <algorithm>

#include "board/setup_forms/setup.forms.h"
#include "platform/hii_packages.h"
#include "platform/services.h"
#include "platform/uefi/driver_health.h"
#include "platform/variables.h"

namespace board {
namespace {

// Whether the front end gives the form set a row.
bool IsListed(Bytes form_package) {
  ByteReader in(form_package);
  in.Take(sizeof(EFI_HII_PACKAGE_HEADER));
  const auto formset = in.Read<EFI_IFR_FORM_SET>();
  const auto first_class = in.Read<EFI_GUID>();
  if (!in.Ok() || formset.Header.OpCode != IfrOp::FormSet) return false;
  if (first_class != kHiiPlatformSetupFormsetGuid && first_class != kHiiDriverHealthFormsetGuid) return false;
  const EFI_GUID guid = formset.Guid;
  return guid != forms::kFormsetGuid && guid != kHiiDriverHealthFormsetGuid && guid != kHiiUserCredentialFormsetGuid;
}

// The question on the store is reloaded by the event group that has the store's GUID.
EFI_STATUS Publish(const CHAR16* name, const EFI_GUID& guid, UINT16 count) {
  const EFI_STATUS status = WriteVariable(name, guid, kVolatileBootTime, BytesOf(count));
  return EFI_ERROR(status) ? status : SignalEventGroup(guid);
}

}  // namespace

EFI_STATUS PublishDriverCounts() {
  Publish(forms::health_drivers_store::kName, forms::health_drivers_store::kGuid,
          HandlesWith(EFI_DRIVER_HEALTH_PROTOCOL::kGuid).size());
  const auto& database = *LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const UINT16 count = std::ranges::count_if(ListAllHiiHandles(database), [&database](EFI_HII_HANDLE handle) {
    return IsListed(FindPackage(ExportPackageList(database, handle), EFI_HII_PACKAGE_FORMS));
  });
  return Publish(forms::driver_formsets_store::kName, forms::driver_formsets_store::kGuid, count);
}

}  // namespace board
