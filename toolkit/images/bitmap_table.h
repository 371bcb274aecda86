// Bitmaps by key. An entry, once made, stays where it is for good.
#pragma once

#include <SkBitmap.h>

#include "platform/bytes.h"

class BitmapTable {
 public:
  BitmapTable() = default;
  BitmapTable(const BitmapTable&) = delete;
  BitmapTable& operator=(const BitmapTable&) = delete;

  // Null when there is none.
  SkBitmap* Find(Bytes key) const;

  // Replaces the content of the bitmap under `key`, which is added if need be.
  SkBitmap* Store(Bytes key, SkBitmap content);

 private:
  struct Entry;
  Entry* entries_ = nullptr;
};
