// A connection of the update's HTTP client to a server that the test plays through the TCP stand-in.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/sim/firmware.h"
#include "tests/sim/network/tcp4.h"
#include "update/net/addresses.h"
#include "update/net/http_client.h"

class HttpFixture : public testing::Test {
 protected:
  static constexpr EFI_GUID kImageMark = Guid("3C1E7A52-0B7D-4F7A-9E51-6A0D2B4C8E11");

  HttpFixture() {
    InstallProtocol(image_, &image_mark_, kImageMark);
    gHttpClientProtocol.ImageHandle = image_;
    gResolvedServerAddress = {{192, 0, 2, 80}};
  }

  HTTP_INSTANCE* Connect(EFI_IP4_IPCONFIG_DATA* config = nullptr) {
    HTTP_INSTANCE* instance = nullptr;
    EFI_IPv4_ADDRESS station = {{10, 0, 2, 15}};
    EFI_IPv4_ADDRESS mask = {{255, 255, 255, 0}};
    EXPECT_EQ(gHttpClientProtocol.HTTPInit(&gHttpClientProtocol, &instance, &station, &mask), EFI_SUCCESS);
    EXPECT_EQ(gHttpClientProtocol.HTTPConnect(&gHttpClientProtocol, tcp.Handle(), config, instance), EFI_SUCCESS);
    return instance;
  }

  // Every request is answered with these chunks, and the connection closed after them when `close`.
  void Serve(std::vector<std::string> chunks, bool close = false) {
    tcp.on_transmit = [this, chunks = std::move(chunks), close](std::string_view) {
      for (const std::string& chunk : chunks) tcp.Send(chunk);
      if (close) tcp.Finish();
    };
  }

  static std::string Response(std::string_view body, std::string_view extra_header = "") {
    return "HTTP/1.1 200 OK\r\nServer: test\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           std::string(extra_header) + "\r\n" + std::string(body);
  }

  struct Received {
    EFI_STATUS status;
    std::string body;
  };

  // One GET and its response, as the index fetch and the download do it.
  Received Fetch(HTTP_INSTANCE* instance, const char* path = "/pub/file.bin") {
    if (EFI_ERROR(HTTP_GET(instance, "update.velk.example", path))) return {kHttpFailure, "<not sent>"};
    UINT8* body = nullptr;
    UINT64 length = 0;
    const EFI_STATUS status = HTTP_RecieveFile(instance, instance->Connection, &body, &length);
    std::string text(reinterpret_cast<const char*>(body), body ? length : 0);
    if (body) gBS->FreePool(body);
    return {status, text};
  }

  sim::Firmware firmware;
  sim::Tcp4Service tcp;

 private:
  EFI_HANDLE image_ = nullptr;
  UINT64 image_mark_ = 0;
};
