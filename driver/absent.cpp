// Features that are not built yet. Each function here behaves as the driver would without its feature.

#include "boot/host.h"
#include "boot/post_services.h"
#include "engine/host.h"
#include "toolkit/host.h"

// The graphical setup

void SignalSetupEnter() {}
EFI_STATUS RunGraphicalSetup() { return EFI_NOT_FOUND; }
void BuildSetupPageTree(const PAGE_INFO&) {}
void OpenSetupPage(PageId) {}
void RetireSetupPage(const PAGE_INFO&) {}
void RebindMenuTree() {}
void ShowPendingPage() {}
void ConfirmResetWithoutSaving() {}
void ConfirmSaveAndExit() {}
void ConfirmExitWithoutSaving() {}
void LeavePageByActionRequest() {}

// No option dialog runs, so a list tells its owner.
bool TakeOptionChoice(UINT16) { return false; }
