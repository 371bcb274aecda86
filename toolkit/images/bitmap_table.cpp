#include "toolkit/images/bitmap_table.h"

#include <cstdlib>

// The library's own answer to a failed allocation is exit(), which firmware does not have.
#define uthash_fatal(message) std::abort()
#include <uthash.h>

struct BitmapTable::Entry {
  Buffer key;
  SkBitmap bitmap;
  UT_hash_handle hh;
};

SkBitmap* BitmapTable::Find(Bytes key) const {
  Entry* entry = nullptr;
  HASH_FIND(hh, entries_, key.data(), key.size(), entry);
  return entry ? &entry->bitmap : nullptr;
}

SkBitmap* BitmapTable::Store(Bytes key, SkBitmap content) {
  SkBitmap* bitmap = Find(key);
  if (!bitmap) {
    auto* entry = new Entry{ToBuffer(key)};
    HASH_ADD_KEYPTR(hh, entries_, entry->key.data(), entry->key.size(), entry);
    bitmap = &entry->bitmap;
  }
  bitmap->swap(content);
  bitmap->lockPixels();  // A copy of a bitmap has no pixel address until it is locked.
  return bitmap;
}
