// How the cost of a download grows with the size of the image: fetched in 4096-byte chunks and unpacked.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/net/zip_archive.h"
#include "tests/sim/firmware.h"
#include "tests/sim/network/tcp4.h"
#include "update/net/addresses.h"
#include "update/net/download.h"
#include "update/net/http_client.h"

namespace {

constexpr size_t kChunk = 4096;
constexpr size_t kMegabyte = size_t{1} << 20;

// Compresses about as well as a flash image does.
Buffer Image(size_t size) {
  Buffer bytes(size);
  UINT32 state = 12345;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245 + 12345;
    bytes[i] = (i / 64) % 3 == 0 ? static_cast<UINT8>(state >> 24) : static_cast<UINT8>(i / 512);
  }
  return bytes;
}

// The fastest of a few runs, which is the one least disturbed by the rest of the machine.
double DownloadSeconds(sim::Tcp4Service& tcp, size_t size) {
  const Buffer image = Image(size);
  const Buffer archive = MakeZip("TERNA4009.CAP", image);
  const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(archive.size()) + "\r\n\r\n";
  Buffer response = ToBuffer(ElementBytes(header));
  response.insert(response.end(), archive.begin(), archive.end());
  tcp.on_transmit = [&](std::string_view) {
    for (size_t at = 0; at < response.size(); at += kChunk) {
      tcp.Send(Bytes(response).subspan(at, std::min(kChunk, response.size() - at)));
    }
  };
  std::chrono::duration<double> best = std::chrono::hours(1);
  for (int run = 0; run < 5; ++run) {
    UINT8* downloaded = nullptr;
    UINT64 length = 0;
    const auto start = std::chrono::steady_clock::now();
    const EFI_STATUS status = gDownloadProtocol.Download_File(&gDownloadProtocol, "update.velk.example",
                                                              "/pub/TERNA.zip", true, false, &downloaded, &length);
    best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
    if (EFI_ERROR(status) || !SameBytes(BytesAt(downloaded, length), image)) std::abort();
  }
  return best.count();
}

}  // namespace

int main() {
  static constexpr EFI_GUID kMark = Guid("8A4F2C61-3D9E-4B07-A5C2-71E0B9D4F386");
  sim::Firmware firmware;
  sim::Tcp4Service tcp;
  EFI_HANDLE image = nullptr;
  UINT64 mark = 0;
  InstallProtocol(image, &mark, kMark);
  gHttpClientProtocol.ImageHandle = image;
  gResolvedServerAddress = {{192, 0, 2, 80}};
  HTTP_INSTANCE* instance = nullptr;
  gHttpClientProtocol.HTTPInit(&gHttpClientProtocol, &instance, nullptr, nullptr);
  if (EFI_ERROR(gHttpClientProtocol.HTTPConnect(&gHttpClientProtocol, tcp.Handle(), nullptr, instance))) std::abort();
  gDownloadProtocol.Instance = instance;

  const double small = DownloadSeconds(tcp, kMegabyte);
  std::printf("download of 8 MB over 1 MB\t%.2f\t10\n", DownloadSeconds(tcp, 8 * kMegabyte) / small);
}
