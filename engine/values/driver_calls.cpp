#include "engine/values/driver_calls.h"

#include "engine/text/hii_strings.h"
#include "platform/services.h"

EFI_STATUS FindOwningDriver(EFI_HII_HANDLE hii_handle, EFI_HANDLE& driver) {
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  return gHiiDatabase->GetPackageListHandle(gHiiDatabase, hii_handle, &driver);
}

EFI_STATUS FindConfigAccess(EFI_HII_HANDLE hii_handle, const EFI_HII_CONFIG_ACCESS_PROTOCOL*& access) {
  EFI_HANDLE driver = nullptr;
  if (const EFI_STATUS status = FindOwningDriver(hii_handle, driver); EFI_ERROR(status)) return status;
  access = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
  return access ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
