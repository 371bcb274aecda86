// The board's hook handlers for the time before anything is booted. Each does nothing without the driver that it
// serves.
#pragma once

void InstallPostKeyStateProtocol();
void ResetIfPending();
void InvokeVendorHotKeyService();

// Signals its event group now or, when there is no keyboard yet, as soon as there is one.
void SignalConsoleInputReady();
