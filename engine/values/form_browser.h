// The platform's form browser. Through it other drivers have their forms shown and, from inside a call that the engine
// made, read and change the working copy of their stores.
#pragma once

#include <optional>
#include <vector>

#include "platform/uefi/hii.h"

// What the running SendForm was asked to show; the merge takes only these. No handles outside SendForm.
inline std::vector<EFI_HII_HANDLE> gSendFormHandles;
inline std::optional<EFI_GUID> gSendFormFormsetGuid;

// Installs it on `handle`, in place of any other driver's.
void InstallFormBrowser(EFI_HANDLE handle);
