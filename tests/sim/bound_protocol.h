// Lets an object implement a protocol with its member functions:
//
//   Bound<EFI_BLOCK_IO_PROTOCOL, Disk> block_io_{this};
//   block_io_.ReadBlocks = Method<&Disk::ReadBlocks>::Call;
#pragma once

#include <type_traits>

#include "platform/uefi/base.h"

namespace sim {

template <typename Protocol, typename Owner>
struct Bound : Protocol {
  explicit Bound(Owner* bound_to) : Protocol{}, owner(bound_to) {}
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

  Protocol* Interface() { return this; }

  Owner* owner;
};

template <auto kMethod>
struct Method;

template <typename Owner, typename... Arguments, EFI_STATUS (Owner::*kMethod)(Arguments...)>
struct Method<kMethod> {
  template <typename Protocol>
  static EFI_STATUS EFIAPI Call(Protocol* self, Arguments... arguments) {
    Owner* owner = static_cast<const Bound<std::remove_const_t<Protocol>, Owner>*>(self)->owner;
    return (owner->*kMethod)(arguments...);
  }
};

}  // namespace sim
