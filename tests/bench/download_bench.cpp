// What a download costs: how it grows with the size of the image, fetched in 4096-byte chunks and unpacked, and what
// the progress box adds to it (its 100 ms timer and the graphical progress dialog). Both run in a session of the setup
// on the simulated board, as the Internet update does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "tests/net/zip_archive.h"
#include "tests/sim/network/tcp4.h"
#include "tests/support/one_shot.h"
#include "tests/support/sim_board.h"
#include "update/net/addresses.h"
#include "update/net/download.h"
#include "update/net/http_client.h"
#include "update/net/server_hosts.h"
#include "update/network_page.h"

namespace {

constexpr size_t kChunk = 4096;
constexpr size_t kMegabyte = size_t{1} << 20;
// The link of the download with and without the box, in chunks a millisecond: 1 is 4 MB/s, about 32 Mbit/s. The
// firmware's clock passes only while the client waits, so the slower the link, the more often the box is drawn for
// the same work of the client.
constexpr size_t kChunksPerMillisecond = 1;

constexpr int kRuns = 5;
// A download of 1 MB takes about 10 ms of the firmware's thread, so a busy machine can lengthen one run by a large
// part. Both sizes are fetched in turns, and the fastest of many runs counts.
constexpr int kSizeRuns = 15;
constexpr char16_t kTitle[] = u"VELK Network";
constexpr char16_t kText[] = u"Downloading file from the internet...";

using Seconds = std::chrono::duration<double>;

// The processor time of the firmware's thread, which the rest of a busy machine does not lengthen.
Seconds ThreadTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return Seconds(static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9);
}

// An image and the server's whole response that carries it.
struct Served {
  Buffer image;
  Buffer response;
};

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

class Bench {
 public:
  Bench() {
    machine.PowerOn();
    machine.keyboard->Press(sim::key::kDelete);
    machine.firmware.Start([this] { machine.Post().RunPostFlow(); });
    machine.firmware.RunFor(1s);
  }

  // Runs `step` in the setup's loop, as the update's buttons do, and waits for it.
  void InSession(std::function<void()> step) {
    bool done = false;
    OneShot shot([&] {
      step();
      done = true;
    });
    shot.Start();
    if (!machine.firmware.RunUntil([&done] { return done; }, 3600s)) std::abort();
  }

  // Connects as the update does, with the five protocols installed on their handle.
  void Connect() {
    InstallNetworkProtocols();
    gResolvedServerAddress = {{192, 0, 2, 80}};
    HTTP_INSTANCE* instance = nullptr;
    gHttpClientProtocol.HTTPInit(&gHttpClientProtocol, &instance, nullptr, nullptr);
    if (EFI_ERROR(gHttpClientProtocol.HTTPConnect(&gHttpClientProtocol, tcp.Handle(), nullptr, instance))) {
      std::abort();
    }
    gDownloadProtocol.Instance = instance;
  }

  static Served Prepare(size_t size) {
    Served served{.image = Image(size)};
    const Buffer archive = MakeZip("TERNA4009.CAP", served.image);
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(archive.size()) + "\r\n\r\n";
    served.response = ToBuffer(ElementBytes(header));
    served.response.insert(served.response.end(), archive.begin(), archive.end());
    return served;
  }

  // What the server answers with from now on: the whole response at once, or at the link's rate.
  void Serve(const Served& served, bool paced) {
    current = &served;
    tcp.on_transmit = [this, paced](std::string_view) {
      const Buffer& response = current->response;
      for (size_t at = 0, n = 0; at < response.size(); at += kChunk, ++n) {
        const Bytes chunk = Bytes(response).subspan(at, std::min(kChunk, response.size() - at));
        if (!paced) {
          tcp.Send(chunk);
        } else {
          machine.firmware.After(std::chrono::milliseconds(n / kChunksPerMillisecond),
                                 [this, chunk] { tcp.Send(chunk); });
        }
      }
    };
  }

  // One download of what is served, with the progress box as the Internet update shows it, or without.
  Seconds Download(bool box) {
    UINT8* downloaded = nullptr;
    UINT64 length = 0;
    EFI_STATUS status = EFI_SUCCESS;
    Seconds took{};
    InSession([&] {
      const Seconds start = ThreadTime();
      if (box) ShowDownloadProgress(true, kTitle, kText);
      status = gDownloadProtocol.Download_File(&gDownloadProtocol, kUpdateServerHost, "/pub/TERNA.zip", true, false,
                                               &downloaded, &length);
      if (box) ShowDownloadProgress(false, kTitle, kText);
      took = ThreadTime() - start;
    });
    if (EFI_ERROR(status) || !SameBytes(BytesAt(downloaded, length), current->image)) std::abort();
    return took;
  }

  SimBoard machine;
  sim::Tcp4Service tcp;
  const Served* current = nullptr;
};

}  // namespace

int main() {
  Bench bench;
  bench.InSession([&bench] { bench.Connect(); });
  const Served small = Bench::Prepare(kMegabyte);
  const Served large = Bench::Prepare(8 * kMegabyte);
  Seconds small_took = std::chrono::hours(1);
  Seconds large_took = std::chrono::hours(1);
  for (int i = 0; i < kSizeRuns; ++i) {
    bench.Serve(small, false);
    small_took = std::min(small_took, bench.Download(false));
    bench.Serve(large, false);
    large_took = std::min(large_took, bench.Download(false));
  }
  std::printf("Download of 8 MB against 1 MB\t%.2f\t10\tx 1 MB\n", large_took / small_took);

  // The same download at the link's rate, in turns with the box and without, so that both see the same machine.
  bench.Serve(large, true);
  Seconds plain = std::chrono::hours(1);
  Seconds boxed = std::chrono::hours(1);
  for (int i = 0; i < kRuns; ++i) {
    plain = std::min(plain, bench.Download(false));
    boxed = std::min(boxed, bench.Download(true));
  }
  std::printf("Download of 8 MB with the progress box against without\t%.2f\t1.5\tx without\n", boxed / plain);
}
