#include "toolkit/images/image_cache.h"

#include "platform/firmware_file.h"
#include "platform/protocols/image_resource.h"
#include "platform/services.h"
#include "resources/images.h"
#include "toolkit/images/image_decoder.h"

namespace {

constexpr std::string_view kPlaceholderName = "file://invalid.png";

std::unique_ptr<SkBitmap> DecodeBytes(Bytes file) {
  SkMemoryStream stream(file.data(), file.size());
  return DecodeImage(stream);
}

// The place of a picture in its animation, if it belongs to one.
std::optional<UINTN> FrameIndexOf(uint16_t id) {
  if (id < image::kFanAtRest || id > image::kLastFanFrame) return std::nullopt;
  if (id == image::kFanAtRest) return 0;
  return id - (id < image::kSecondFanFrames ? image::kFirstFanFrames : image::kSecondFanFrames);
}

}  // namespace

CImageCache::CImageCache() : placeholder_(LoadFile(kPlaceholderName)) {}

CImageCache& CImageCache::GetInstance() {
  static CImageCache cache;
  return cache;
}

template <typename Load>
const SkBitmap* CImageCache::FindOrLoad(BitmapTable& table, Bytes key, Load load) {
  if (const SkBitmap* known = table.Find(key)) return known;
  const std::unique_ptr<SkBitmap> bitmap = load();
  return bitmap ? table.Store(key, *bitmap) : placeholder_.get();
}

const SkBitmap* CImageCache::GetByFileName(std::string_view name) {
  return FindOrLoad(by_name_, ElementBytes(name), [&] { return LoadFile(name); });
}

const SkBitmap* CImageCache::GetByResource(const EFI_GUID& resource, uint32_t id) {
  const auto short_id = static_cast<uint16_t>(id);
  if (short_id != 0) return FindOrLoad(by_id_, BytesOf(short_id), [&] { return LoadResource(resource, short_id); });
  return FindOrLoad(by_guid_, BytesOf(resource), [&] { return LoadFvFile(resource); });
}

const SkBitmap* CImageCache::StorePixels(Bytes pixels, int width, int height, const EFI_GUID& key) {
  SkBitmap bitmap;
  if (pixels.empty() || width <= 0 || height <= 0 || !bitmap.tryAllocN32Pixels(width, height)) {
    return placeholder_.get();
  }
  bitmap.eraseColor(SK_ColorTRANSPARENT);
  CopyBytes({static_cast<uint8_t*>(bitmap.getPixels()), bitmap.getSize()}, pixels);
  return by_guid_.Store(BytesOf(key), bitmap);
}

std::unique_ptr<SkBitmap> CImageCache::LoadFile(std::string_view name) {
  SkFILEStream stream(std::string(name).c_str());
  return stream.isValid() ? DecodeImage(stream) : nullptr;
}

std::unique_ptr<SkBitmap> CImageCache::LoadFvFile(const EFI_GUID& file) {
  const auto section = ReadFirmwareSection(file, EFI_SECTION_RAW);
  return section && !section->empty() ? DecodeBytes(*section) : nullptr;
}

std::unique_ptr<SkBitmap> CImageCache::LoadResource(const EFI_GUID& package, uint16_t id) {
  const auto* provider = LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
  if (!provider) return nullptr;
  const void* data = nullptr;
  UINTN size = 0;
  const auto frame = FrameIndexOf(id);
  const EFI_STATUS status = frame ? provider->GetFrame(&package, id, image::kFanFrameCount, *frame, &data, &size)
                                  : provider->GetImage(&package, id, &data, &size);
  return status == EFI_SUCCESS && data && size != 0 ? DecodeBytes(BytesAt(data, size)) : nullptr;
}
