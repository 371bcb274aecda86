// What each value of "BootFlow" does before the timeout, and what it does when nothing could be booted.
#pragma once

#include "engine/records.h"
#include "platform/variables/boot_flow.h"

// The page that setup opens first.
inline PageId gStartPageIndex = kTopPage;

// Normal when the variable is absent.
BootFlow ReadStoredBootFlow();
EFI_STATUS StoreBootFlow(BootFlow flow);

// Runs the stored flow. EFI_NOT_STARTED: skip the timeout. EFI_UNSUPPORTED: never leave setup.
EFI_STATUS DispatchBootFlow();

// Tries the stored flow's last resorts. EFI_NOT_STARTED: go through the boot order again instead of entering setup.
EFI_STATUS RunBootFailureFlow();

// Tells operating systems that they may ask for setup, and turns such a request into a boot flow.
EFI_STATUS HandleOsIndications();

// Handler of EngineEntryHook.
void ResetPostScreenState();
