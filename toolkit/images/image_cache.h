// Every bitmap that the toolkit shows. Each is decoded once and then shared; users keep plain pointers.
//
// A request that fails yields the placeholder, which is null on a machine without "file://invalid.png". Failures are
// not remembered: the next request tries again.
#pragma once

#include <SkBitmap.h>

#include <memory>
#include <string_view>

#include "platform/bytes.h"
#include "toolkit/images/bitmap_table.h"

class CImageCache {
 public:
  // The first call loads the placeholder.
  static CImageCache& GetInstance();

  // `name` is a name of the file layer.
  const SkBitmap* GetByFileName(std::string_view name);

  // Picture `id` of the image package `resource`. The id alone is the key, whatever the package.
  // With id 0, `resource` names a firmware file, or is a key given to StorePixels.
  const SkBitmap* GetByResource(const EFI_GUID& resource, uint32_t id);

  // `pixels` are rows of 32-bit ARGB; what they leave uncovered is transparent. Storing under a key again changes the
  // same bitmap, so a view that still shows it is left with nothing dangling.
  const SkBitmap* StorePixels(Bytes pixels, int width, int height, const EFI_GUID& key);

  // These decode afresh, and yield null on failure.
  static std::unique_ptr<SkBitmap> LoadFile(std::string_view name);
  static std::unique_ptr<SkBitmap> LoadFvFile(const EFI_GUID& file);
  static std::unique_ptr<SkBitmap> LoadResource(const EFI_GUID& package, uint16_t id);

 private:
  CImageCache();

  template <typename Load>
  const SkBitmap* FindOrLoad(BitmapTable& table, Bytes key, Load load);

  std::unique_ptr<SkBitmap> placeholder_;
  BitmapTable by_name_;
  BitmapTable by_id_;
  BitmapTable by_guid_;
};
