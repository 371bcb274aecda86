// The IPv4 configuration stand-in is on every network device, those there at its start and those that come later, and
// on nothing else.
#include "board/ip4_config/ip4_config.h"

#include <gtest/gtest.h>

#include "platform/services.h"
#include "platform/uefi/network.h"
#include "tests/sim/firmware.h"

namespace {

constexpr EFI_GUID kOther = Guid("9B7C1E40-3D6A-4F25-A8E1-0C5D2B7F6E93");

EFI_HANDLE NewHandle(const EFI_GUID& protocol) {
  static EFI_SIMPLE_NETWORK_PROTOCOL network{};
  EFI_HANDLE handle = nullptr;
  EXPECT_EQ(gBS->InstallProtocolInterface(&handle, &protocol, EFI_NATIVE_INTERFACE, &network), EFI_SUCCESS);
  return handle;
}

TEST(BoardIp4Config, SitsOnEveryNetworkDeviceAndConfiguresNothing) {
  sim::Firmware firmware;
  const EFI_HANDLE early = NewHandle(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid);
  const EFI_HANDLE other = NewHandle(kOther);
  ASSERT_EQ(board::Ip4ConfigEntry(nullptr, nullptr), EFI_SUCCESS);
  const EFI_HANDLE late = NewHandle(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid);
  const EFI_HANDLE later = NewHandle(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid);

  EXPECT_EQ(HandlesWith(EFI_IP4_CONFIG_PROTOCOL::kGuid), std::vector({early, late, later}));
  EXPECT_FALSE(HasProtocol(other, EFI_IP4_CONFIG_PROTOCOL::kGuid));

  auto* config = HandleProtocol<EFI_IP4_CONFIG_PROTOCOL>(late);
  ASSERT_TRUE(config);
  EFI_IP4_IPCONFIG_DATA data{};
  UINTN size = sizeof(data);
  EXPECT_EQ(config->Start(config, nullptr, nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(config->GetData(config, &size, &data), EFI_NOT_STARTED);
  EXPECT_EQ(config->Stop(config), EFI_NOT_STARTED);
}

}  // namespace
