// The state of the secure-boot keys, for the setup's page.
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/protocols/hash_service.h"
#include "platform/variables/secure_boot_keys.h"

// The digests of the keys that count as KeyState::WellKnownKey; a build setting.
extern const Sha256Digest gWellKnownKeyDigests[2];

// The whole signature lists that a key variable starts with. Nothing when there is none, or one is not valid.
std::optional<std::vector<Bytes>> ValidateSignatureListChain(Bytes variable);

// Nothing when the variable is not valid. `factory` is its default; empty when it has none.
std::optional<KeyState> JudgeKeyVariable(Bytes variable, Bytes factory);

// Computes "SecureVarPresent" afresh and shows it. A key variable that is not valid leaves everything as it was.
void RefreshSecureVarPresent();

// Puts "SecureVarPresent" and the secure-boot modes into the form browser's copies of them.
EFI_STATUS LoadSecureBootKeyStates();
