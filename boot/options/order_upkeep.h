// Keeping "BootOrder" and "DriverOrder" in line with the options that exist.
#pragma once

#include <algorithm>
#include <span>

#include "platform/uefi/base.h"

// Each stores an order that has every option once (active ones first, hidden ones last), reloads its cached value, and
// publishes the counts that the forms read.
void SyncBootOrder();
void SyncDriverOrder();

// Swaps each entry that belongs at the back with the first later one that does not. Those in front keep their sequence.
template <typename Predicate>
void SwapToBack(std::span<UINT16> order, Predicate belongs_back) {
  auto front_end = order.begin();
  for (UINT16& entry : order) {
    if (!belongs_back(entry)) std::swap(*front_end++, entry);
  }
}
