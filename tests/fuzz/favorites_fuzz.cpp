// A stored favourites list gives exactly its whole entries, in order, whatever its length.
#include <cstdlib>
#include <cstring>

#include "gui/favorites/favorites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<FAVORITE_ENTRY> entries = ParseFavorites({data, size});
  if (entries.size() != size / sizeof(FAVORITE_ENTRY)) std::abort();
  if (!entries.empty() && std::memcmp(entries.data(), data, entries.size() * sizeof(FAVORITE_ENTRY)) != 0) std::abort();
  return 0;
}
