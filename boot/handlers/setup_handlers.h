// The board's hook handlers for entering the setup, changing values in it, and the reset that follows.
#pragma once

void NotifyBootManagerPathService();

// Takes the tabs out of the menu tree, and keeps the root forms from getting entries of their own.
void HideProtectedControls();

// Arranges for the next save to derive the legacy-support settings from the user's choices.
void RegisterCsmPolicyEvent();

// The defaults of the TPM page are what the TPM's driver reports.
void LoadTpmPcrBankControls();

void IncrementSetupUpdateCount();

void ClearCmosFlagBeforeReset();
// Makes unlocked drives forget that over the reset, so that the next power-on asks for their passwords.
void SendAtaFeatureCommandBeforeReset();
