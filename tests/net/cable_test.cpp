// The wired connection against the firmware's DHCPv4 driver: a lease that binds, is bound already, never comes or ends
// unbound, and the driver's refusals. Every ending leaves no DHCPv4 child and no event behind.
#include "update/net/cable.h"

#include <gtest/gtest.h>

#include <list>

#include "platform/services.h"
#include "tests/sim/firmware.h"
#include "tests/sim/network/dhcp4.h"

namespace {

// Runs gCableProtocol against simulated DHCPv4 services and checks the status, the addresses, the
// trace text and what is left behind. A test creates a device, sets how its server or driver
// behaves, calls Start, and then reads the shared config through Addresses. ExpectNothingLeft
// compares the live children and the event count with the state before the test. The simulated
// firmware supplies the clock and the trace log, so timeouts are measured on its time.
constexpr EFI_GUID kImageMark = Guid("2F6B8C14-7E0A-4D93-B5C2-81A4E6D0F375");
constexpr EFI_IPv4_ADDRESS kClient{{10, 0, 2, 15}};
constexpr EFI_IPv4_ADDRESS kMask{{255, 255, 255, 0}};
constexpr EFI_IPv4_ADDRESS kRouter{{10, 0, 2, 2}};
constexpr EFI_IPv4_ADDRESS kNone{};

class Cable : public testing::Test {
 protected:
  Cable() {
    // Gives the protocol's image handle an interface in this test's firmware, using a GUID that
    // serves only as a mark.
    gBS->InstallProtocolInterface(&gCableProtocol.ImageHandle, &kImageMark, EFI_NATIVE_INTERFACE, nullptr);
    // Counted after the setup, so that only events left over by the calls under test make a
    // difference.
    events_before_ = firmware.EventCount();
  }

  // A device of its own for each case, as the lease belongs to the device.
  sim::Dhcp4Service& NewDevice() {
    sim::Dhcp4Service& dhcp = devices_.emplace_back(firmware);
    dhcp.lease = {.client = kClient, .mask = kMask, .router = kRouter};
    return dhcp;
  }

  EFI_STATUS Start(const sim::Dhcp4Service& dhcp) {
    // Clears what the previous case left, above all a route table pointer that Addresses has
    // already freed.
    config = {};
    return gCableProtocol.Start(&gCableProtocol, dhcp.DeviceHandle(), &config);
  }

  // What the caller got, with the route table handed back to the pool that it came from.
  std::vector<EFI_IPv4_ADDRESS> Addresses() {
    // Gives two entries when there is no route table and three when there is one, so comparing the
    // whole vector also checks whether a table came back. Call it once per Start, since the
    // pointer stays in config after the table is freed.
    std::vector<EFI_IPv4_ADDRESS> addresses{config.StationAddress, config.SubnetMask};
    if (config.RouteTableSize == 1 && config.RouteTable) {
      const EFI_IP4_ROUTE_TABLE route = *config.RouteTable;
      // A subnet and mask of zero match any destination, which makes this the default route
      // through the gateway.
      EXPECT_EQ(route.SubnetAddress, kNone);
      EXPECT_EQ(route.SubnetMask, kNone);
      addresses.push_back(route.GatewayAddress);
      EXPECT_EQ(gBS->FreePool(config.RouteTable), EFI_SUCCESS);
    }
    return addresses;
  }

  void ExpectNothingLeft(const sim::Dhcp4Service& dhcp) {
    EXPECT_EQ(dhcp.LiveChildren(), 0u);
    EXPECT_EQ(firmware.EventCount(), events_before_);
  }

  // Looks for the text anywhere in the log, so a loop over cases has to clear the log between
  // them.
  bool Traced(const std::string& text) { return firmware.Machine().traces.find(text) != std::string::npos; }

  sim::Firmware firmware;
  EFI_IP4_IPCONFIG_DATA config{};

 private:
  // A list, because tests keep references to earlier devices while adding more, and a list never
  // moves its elements. Declared after firmware, so the devices are destroyed before the firmware
  // they were built on.
  std::list<sim::Dhcp4Service> devices_;
  size_t events_before_ = 0;
};

TEST_F(Cable, ReportsTheLeaseOrWhyThereIsNone) {
  using enum sim::DhcpServer;
  const struct {
    const char* name;
    sim::DhcpServer server;
    std::optional<EFI_IPv4_ADDRESS> router;
    EFI_STATUS status;
    std::vector<EFI_IPv4_ADDRESS> addresses;
    // How many times the driver's own start is expected to run: 0 when the lease is bound
    // beforehand, otherwise 1, even if no lease comes of it.
    size_t starts;
    const char* trace;
  } cases[] = {
      {"binds",
       BindsAfter,
       kRouter,
       EFI_SUCCESS,
       {kClient, kMask, kRouter},
       1,
       "Cable_Init start success:\n    10.0.2.15\n    255.255.255.0\n    10.0.2.2\n"},
      {"bound already",
       AlreadyBound,
       kRouter,
       EFI_SUCCESS,
       {kClient, kMask, kRouter},
       0,
       "Cable_Init DHCP already complete!\n"},
      {"no router", BindsAfter, std::nullopt, EFI_SUCCESS, {kClient, kMask, kNone}, 1, "    0.0.0.0\n"},
      {"no server", Silent, kRouter, EFI_TIMEOUT, {kNone, kNone}, 1, "Cable_Init timeout fail -Time Out!\n"},
      // Not a success with an empty configuration, on which the caller would go on.
      {"ends unbound",
       CompletesUnbound,
       kRouter,
       kCableNotBound,
       {kNone, kNone},
       1,
       "Cable_Init DHCP not bound -No Mapping!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    firmware.Machine().traces.clear();
    sim::Dhcp4Service& dhcp = NewDevice();
    // The server's behaviour and the router are set before Start, which runs the whole exchange
    // before it returns.
    dhcp.server = c.server;
    dhcp.lease.router = c.router;
    const auto began = firmware.Now();
    EXPECT_EQ(Start(dhcp), c.status);
    EXPECT_EQ(Addresses(), c.addresses);
    EXPECT_EQ(dhcp.Starts(), c.starts);
    EXPECT_TRUE(Traced(c.trace)) << firmware.Machine().traces;
    if (c.server == Silent) {
      // About eleven seconds of the real-time clock.
      EXPECT_GE(firmware.Now() - began, 10s);
      EXPECT_LE(firmware.Now() - began, 12s);
    }
    // Option 55 is DHCP's parameter request list: the code, a length of 3, then the requested
    // options 1, 3 and 6. The case that starts nothing is left out of this check.
    if (c.starts != 0) {
      // Asks for the subnet mask, the router and the name servers, and for nothing else.
      EXPECT_EQ(dhcp.ConfiguredOptions(), std::vector<Buffer>({{55, 3, 1, 3, 6}}));
    }
    ExpectNothingLeft(dhcp);
  }
}

TEST_F(Cable, ASecondStartTakesTheLeaseThatTheFirstBound) {
  sim::Dhcp4Service& dhcp = NewDevice();
  ASSERT_EQ(Start(dhcp), EFI_SUCCESS);
  // Called to hand the first route table back to the pool; the next Start clears config and would
  // lose the pointer.
  Addresses();
  const auto began = firmware.Now();
  ASSERT_EQ(Start(dhcp), EFI_SUCCESS);
  EXPECT_EQ(Addresses(), std::vector<EFI_IPv4_ADDRESS>({kClient, kMask, kRouter}));
  // The count stays at 1 after two calls, so the second took the existing lease, and the time
  // limit shows that it did not wait for a server.
  EXPECT_EQ(dhcp.Starts(), 1u);
  EXPECT_LT(firmware.Now() - began, 1s);
  ExpectNothingLeft(dhcp);
}

TEST_F(Cable, PassesOnTheDriversRefusalsAndLeavesNoChild) {
  const struct {
    const char* name;
    // Sets one failure on the simulated service before Start. The cases fail at successive stages,
    // first creating the child, then opening its interface, then configuring it, so the clean-up
    // is checked with more in place each time.
    std::function<void(sim::Dhcp4Service&)> fault;
    EFI_STATUS status;
    const char* trace;
  } cases[] = {
      {"no child", [](auto& dhcp) { dhcp.create_child_status = EFI_OUT_OF_RESOURCES; }, EFI_OUT_OF_RESOURCES,
       "Cable_Init create service child fail -Out of Resources!\n"},
      {"child without DHCPv4", [](auto& dhcp) { dhcp.children_without_interface = true; }, EFI_UNSUPPORTED,
       "Cable_Init open protocol fail -Unsupported!\n"},
      {"configuration refused", [](auto& dhcp) { dhcp.configure_status = EFI_ACCESS_DENIED; }, EFI_ACCESS_DENIED,
       "Cable_Init DHCP configurature fail -Access Denied!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    firmware.Machine().traces.clear();
    sim::Dhcp4Service& dhcp = NewDevice();
    c.fault(dhcp);
    EXPECT_EQ(Start(dhcp), c.status);
    // A refusal must leave no route table, so there is nothing to free here and Addresses is not
    // called.
    EXPECT_EQ(config.RouteTable, nullptr);
    EXPECT_TRUE(Traced(c.trace)) << firmware.Machine().traces;
    ExpectNothingLeft(dhcp);
  }

  // A valid handle that carries only the mark. It separates a device without DHCP, which is
  // unsupported, from a null handle or a null config, which are invalid parameters.
  EFI_HANDLE no_dhcp = nullptr;
  gBS->InstallProtocolInterface(&no_dhcp, &kImageMark, EFI_NATIVE_INTERFACE, nullptr);
  EXPECT_EQ(gCableProtocol.Start(&gCableProtocol, no_dhcp, &config), EFI_UNSUPPORTED);
  EXPECT_EQ(gCableProtocol.Start(&gCableProtocol, nullptr, &config), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gCableProtocol.Start(&gCableProtocol, no_dhcp, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(Traced("Cable_Init invalid parameters!\n"));
}

TEST_F(Cable, ListsTheDevicesWithDhcp) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  // No device exists yet, so the empty case is reported as not found rather than as success with a
  // count of 0.
  EXPECT_EQ(gCableProtocol.DeviceHandle(&gCableProtocol, &count, &handles), EFI_NOT_FOUND);
  EXPECT_TRUE(Traced("Locate Handle Buffer support Ip4 Config2 = Not Found\n"));
  const sim::Dhcp4Service& first = NewDevice();
  const sim::Dhcp4Service& second = NewDevice();
  ASSERT_EQ(gCableProtocol.DeviceHandle(&gCableProtocol, &count, &handles), EFI_SUCCESS);
  // The handles are expected in the order in which the devices were created.
  EXPECT_EQ(std::vector(handles, handles + count), std::vector({first.DeviceHandle(), second.DeviceHandle()}));
  // The returned array belongs to the caller, who frees it.
  gBS->FreePool(handles);
  // No Start came before this in the test, so Stop has to succeed with no connection made.
  EXPECT_EQ(gCableProtocol.Stop(&gCableProtocol), EFI_SUCCESS);
}

}  // namespace
