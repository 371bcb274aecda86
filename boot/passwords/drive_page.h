// What the setup's hard-disk security page shows and does. It is about one drive at a time.
#pragma once

#include <optional>
#include <string_view>

#include "engine/records.h"
#include "platform/variables/hdd_security.h"

inline size_t gCurrentHddIndex = 0;

// Makes a drive the current one, and fills in its state.
void GetHddSecurityStatus(HDD_SECURITY_VARIABLE& state, size_t index);

// The same for the stored variable. Returns the drive's name in the engine's package; 0 when there is no such drive.
EFI_STRING_ID UpdateIdeSecDevVariable(size_t index);

// The same for the working cache and the current drive.
void RefreshHddSecurityStatus();

// Success when the drive has the password that the question stands for and, if one is given, it is the right one.
EFI_STATUS HddPasswordQuestionCheck(const CONTROL_INFO& question, std::optional<std::u16string_view> password);

// EFI_UNSUPPORTED only for a question of another page; any other error means that the drive did not take it.
EFI_STATUS HddPasswordQuestionChanged(const CONTROL_INFO& question, std::u16string_view password);
