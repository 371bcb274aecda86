/*
 * Builds and splits HII packages as flat bytes, with lengths that include their own headers.
 */
#include "tests/sim/hii/packages.h"

namespace sim {

Buffer MakePackage(UINT8 type, Bytes content) {
  const EFI_HII_PACKAGE_HEADER header{static_cast<UINT32>(sizeof(header) + content.size()), type};
  return ByteWriter().Write(header).Append(content).Finish();
}

Buffer MakePackageList(const EFI_GUID& guid, const std::vector<Buffer>& packages) {
  ByteWriter content;
  for (const Buffer& package : packages) content.Append(package);
  content.Append(MakePackage(EFI_HII_PACKAGE_END, {}));
  // The length covers the header and the end package too: an empty list is 20 + 4 = 24 bytes.
  const EFI_HII_PACKAGE_LIST_HEADER header{guid, static_cast<UINT32>(sizeof(header) + content.Size())};
  return ByteWriter().Write(header).Append(content.Finish()).Finish();
}

std::optional<std::vector<Buffer>> SplitPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list) {
  ByteReader in(BytesAt(list, list->PackageLength));
  in.Skip(sizeof(*list));
  std::vector<Buffer> packages;
  while (in.Ok()) {
    // Reads through a copy of the reader, so that `in` stays at the header and Take returns the
    // whole package.
    const auto header = ByteReader(in).Read<EFI_HII_PACKAGE_HEADER>();
    if (header.Type == EFI_HII_PACKAGE_END) return packages;
    // A length of 0 would otherwise never move the reader, and the loop would not end.
    if (header.Length < sizeof(header)) break;
    packages.push_back(ToBuffer(in.Take(header.Length)));
  }
  return std::nullopt;
}

}  // namespace sim
