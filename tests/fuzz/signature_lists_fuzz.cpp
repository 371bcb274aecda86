// Whatever a key variable holds, only its own bytes are compared and hashed.
#include "boot/secure_boot.h"
#include "tests/boot/hash_service.h"
#include "tests/sim/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sim::Firmware firmware;
  static const bool installed [[maybe_unused]] = !EFI_ERROR(InstallHashService());
  const Bytes variable(data, size);
  JudgeKeyVariable(variable, variable.subspan(size / 2));
  return 0;
}
