// The two system passwords, and the access level that typing one of them grants for this power-on.
//
// The first is asked for at power-on; when only the second is installed, that is asked for at the entry to setup.
#pragma once

#include "engine/post_status.h"
#include "platform/bytes.h"
#include "platform/protocols/password_events.h"

// A build setting. Stored passwords are good only for firmware with the same value.
extern const UINT16 gPasswordMultiplier;

// Turns a whole field of UTF-16 units into its stored form, which ignores case.
void EncodePassword(MutableBytes field);

// Asks until a password matches or the tries are used up. AccessLevel::None leaves the error on the screen.
AccessLevel PromptSystemPassword(UINTN& tries);

EFI_STATUS SetSystemAccess(AccessLevel level);

// Neither returns unless the password was right or not needed. True means that the screen was used.
bool CheckPostPassword();
void CheckSetupPassword();

// As found at the driver's entry: what is loaded later, such as an option ROM, cannot waive the password.
inline const POST_POLICY_DATA* gPostPolicy = nullptr;

// CheckPostPassword, unless the fast-boot policy skips it.
bool CheckUserPasswordVariable();
