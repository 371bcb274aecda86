#include "tests/engine/values/recorded_setup.h"

// The linker's names for the functions of engine/host.h that tests/CMakeLists.txt has it wrap.
extern "C" {
EFI_STATUS __wrap__Z17RunGraphicalSetupv() { return gRecordedSetup.run(); }
void __wrap__Z25ConfirmResetWithoutSavingv() { gRecordedSetup.calls += "confirm reset"; }
void __wrap__Z18ConfirmSaveAndExitv() { gRecordedSetup.calls += "confirm save"; }
void __wrap__Z24ConfirmExitWithoutSavingv() { gRecordedSetup.calls += "confirm exit"; }
void __wrap__Z24LeavePageByActionRequestv() { gRecordedSetup.calls += "leave page"; }
}
