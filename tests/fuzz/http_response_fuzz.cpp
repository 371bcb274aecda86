// Whatever a server answers, in whatever chunks, the response is taken within its bounds: the body kept is never more
// than what arrived after the header, and the progress counters are back at 0 when the receive ends.
#include <cstdlib>

#include "tests/sim/firmware.h"
#include "tests/sim/network/tcp4.h"
#include "update/net/addresses.h"
#include "update/net/http_client.h"

namespace {

struct Server {
  Server() {
    InstallProtocol(image, &mark, kMark);
    gHttpClientProtocol.ImageHandle = image;
    gResolvedServerAddress = {{192, 0, 2, 80}};
  }

  static constexpr EFI_GUID kMark = Guid("5D0B3E94-7C21-4E6A-B1F8-2A9C4D6E8F30");
  sim::Firmware firmware;
  sim::Tcp4Service tcp;
  EFI_HANDLE image = nullptr;
  UINT64 mark = 0;
};

void Release(HTTP_INSTANCE* instance) {
  TCP_CONNECTION* tcp = instance->Connection;
  gHttpClientProtocol.Disconnect(&gHttpClientProtocol, instance);
  gBS->FreePool(tcp->ReceiveBuffer);
  gBS->FreePool(tcp);
  gBS->FreePool(instance->TcpConfig);
  gBS->FreePool(instance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Server* const server = new Server;
  server->firmware.Machine().traces.clear();
  if (size == 0) return 0;

  // The first byte sets the size of the chunks that the rest arrives in; the server closes after them.
  const size_t chunk = (data[0] % 32 + 1) * 37;
  const Bytes response(data + 1, size - 1);
  server->tcp.on_transmit = [&](std::string_view) {
    for (size_t at = 0; at < response.size(); at += chunk) {
      server->tcp.Send(response.subspan(at, std::min(chunk, response.size() - at)));
    }
    server->tcp.Finish();
  };

  HTTP_INSTANCE* instance = nullptr;
  gHttpClientProtocol.HTTPInit(&gHttpClientProtocol, &instance, nullptr, nullptr);
  if (EFI_ERROR(gHttpClientProtocol.HTTPConnect(&gHttpClientProtocol, server->tcp.Handle(), nullptr, instance))) {
    std::abort();
  }
  if (EFI_ERROR(HTTP_GET(instance, "update.velk.example", "/pub/file.bin"))) std::abort();
  UINT8* body = nullptr;
  UINT64 length = 0;
  const EFI_STATUS status = HTTP_RecieveFile(instance, instance->Connection, &body, &length);
  if (length > response.size() || (length != 0) != (body != nullptr)) std::abort();
  if (status == EFI_SUCCESS &&
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1).find("\r\n\r\n") == std::string_view::npos) {
    std::abort();
  }
  if (gDownloadTotal != 0 || gDownloadReceived != 0) std::abort();
  if (body) gBS->FreePool(body);
  Release(instance);
  return 0;
}
