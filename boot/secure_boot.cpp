#include "boot/secure_boot.h"

#include "engine/browser_data.h"
#include "engine/values/driver_calls.h"
#include "platform/services.h"
#include "platform/uefi/global_variables.h"
#include "platform/uefi/image_security.h"
#include "platform/variables.h"

namespace {

constexpr size_t kLargestVariable = 0x20000;
constexpr size_t kSmallestList = sizeof(EFI_SIGNATURE_LIST) + sizeof(EFI_GUID) + 1;
constexpr size_t kSmallestKeyList = sizeof(EFI_SIGNATURE_LIST) + sizeof(EFI_GUID) + sizeof(Sha256Digest);

constexpr EFI_GUID kSignatureTypes[] = {
    kCertX509Sha256Guid,    kCertX509Sha384Guid,  kCertX509Sha512Guid,
    kCertSha256Guid,        kCertX509Guid,        kCertRsa2048Guid,
    kCertRsa2048Sha256Guid, kCertRsa2048Sha1Guid, kCertExternalManagementGuid,
};

struct KeyVariable {
  const CHAR16* name;
  EFI_GUID guid;
  const CHAR16* default_name;
  KeyState SECURE_VAR_PRESENT::*state;
};

constexpr KeyVariable kKeyVariables[] = {
    {u"dbx", kImageSecurityDatabaseGuid, u"dbxDefault", &SECURE_VAR_PRESENT::dbx},
    {u"dbt", kImageSecurityDatabaseGuid, u"dbtDefault", &SECURE_VAR_PRESENT::dbt},
    {u"dbr", kImageSecurityDatabaseGuid, u"dbrDefault", &SECURE_VAR_PRESENT::dbr},
    {u"db", kImageSecurityDatabaseGuid, u"dbDefault", &SECURE_VAR_PRESENT::db},
    {u"KEK", kGlobalVariableGuid, u"KEKDefault", &SECURE_VAR_PRESENT::kek},
    {u"PK", kGlobalVariableGuid, u"PKDefault", &SECURE_VAR_PRESENT::pk},
};

constexpr const CHAR16* kModeVariables[] = {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"};

bool StartsWithWellKnownKey(Bytes list) {
  ByteReader in(list);
  const auto header = in.Read<EFI_SIGNATURE_LIST>();
  if (header.SignatureType != kCertRsa2048Guid && header.SignatureType != kCertX509Guid) return false;
  const Bytes signature = in.Take(header.SignatureSize);
  auto* service = LocateProtocol<HASH_SERVICE_PROTOCOL>();
  if (signature.size() <= sizeof(EFI_GUID) || !service) return false;

  const UINT8* key = &signature[sizeof(EFI_GUID)];
  const UINTN size = signature.size() - sizeof(EFI_GUID);
  Sha256Digest digest{};
  return !EFI_ERROR(service->Hash(service, &kHashAlgorithmSha256Guid, 1, &key, &size, digest.data())) &&
         std::ranges::count(gWellKnownKeyDigests, digest) != 0;
}

}  // namespace

std::optional<std::vector<Bytes>> ValidateSignatureListChain(Bytes variable) {
  if (variable.size() > kLargestVariable) return std::nullopt;
  std::vector<Bytes> lists;
  while (const auto list = ReadAt<EFI_SIGNATURE_LIST>(variable)) {
    if (list->SignatureListSize > variable.size()) break;
    if (std::ranges::count(kSignatureTypes, list->SignatureType) == 0 || list->SignatureListSize < kSmallestList ||
        list->SignatureHeaderSize != 0 || list->SignatureSize == 0) {
      return std::nullopt;
    }
    lists.push_back(variable.first(list->SignatureListSize));
    variable = variable.subspan(list->SignatureListSize);
  }
  if (lists.empty()) return std::nullopt;
  return lists;
}

std::optional<KeyState> JudgeKeyVariable(Bytes variable, Bytes factory) {
  if (variable.empty()) return KeyState::Absent;
  const auto lists = ValidateSignatureListChain(variable);
  if (!lists) return std::nullopt;

  for (const Bytes list : *lists) {
    if (list.size() < kSmallestKeyList) break;
    if (StartsWithWellKnownKey(list)) return KeyState::WellKnownKey;
  }
  for (const Bytes list : *lists) {
    const Bytes from_here = variable.subspan(list.data() - variable.data());
    if (factory.empty() || factory.size() > from_here.size()) break;
    if (!SameBytes(from_here.first(factory.size()), factory)) continue;
    return factory.size() == variable.size() ? KeyState::Default : KeyState::DefaultAndMore;
  }
  return KeyState::Present;
}

void RefreshSecureVarPresent() {
  SECURE_VAR_PRESENT states{};
  for (const KeyVariable& key : kKeyVariables) {
    const auto state = JudgeKeyVariable(ReadVariable(key.name, key.guid).value_or(Buffer()),
                                        ReadVariable(key.default_name, kGlobalVariableGuid).value_or(Buffer()));
    if (!state) return;
    states.*key.state = *state;
  }
  WriteVariable(kSecureVarPresentName, kSecureVarPresentGuid, kVolatileBootTime, BytesOf(states));
  LoadSecureBootKeyStates();
}

EFI_STATUS LoadSecureBootKeyStates() {
  const auto states = ReadVariableAs<SECURE_VAR_PRESENT>(kSecureVarPresentName, kSecureVarPresentGuid);
  if (!states) return EFI_NOT_FOUND;

  // The browser takes data only from within a callback.
  const ScopedValue in_callback(gCallbackActive, true);
  const EFI_STATUS status = SetBrowserData(BytesOf(*states), kSecureVarPresentGuid, kSecureVarPresentName);
  for (const CHAR16* name : kModeVariables) {
    if (const auto mode = ReadVariableAs<UINT8>(name, kGlobalVariableGuid))
      SetBrowserData(BytesOf(*mode), kGlobalVariableGuid, name);
  }
  return status;
}
