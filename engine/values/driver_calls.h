// What the engine notes down while it is inside a call to another driver, so that the form browser can tell what that
// driver means when it calls back.
#pragma once

#include <utility>

#include "platform/uefi/hii_config.h"
#include "platform/variables/variable_list.h"

inline bool gInBrowserCall = false;   // Inside config routing or a driver's config access.
inline bool gCallbackActive = false;  // Inside a callback, or a walk that makes many.

// Gives a variable a value for the length of a scope.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(previous_); }

 private:
  T& variable_;
  T previous_;
};

// The form set being called, and the store that a request without a name means.
struct HiiContext {
  EFI_HII_HANDLE hii_handle = nullptr;
  VariableIndex variable = 0;
};
inline HiiContext gHiiContext;

// The driver that registered a package list, and its config access. The status is the firmware's.
EFI_STATUS FindOwningDriver(EFI_HII_HANDLE hii_handle, EFI_HANDLE& driver);
EFI_STATUS FindConfigAccess(EFI_HII_HANDLE hii_handle, const EFI_HII_CONFIG_ACCESS_PROTOCOL*& access);
