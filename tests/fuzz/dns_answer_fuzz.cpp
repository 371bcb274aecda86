// Whatever a name server sends back, the answer check reads only the datagram, and a refused answer leaves the
// resolved address as it was.
#include <cstdlib>

#include "tests/sim/firmware.h"
#include "update/net/addresses.h"
#include "update/net/dns_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sim::Firmware firmware;
  // The question of every answer in the corpus.
  static const Buffer query = BuildDnsQuery(0x4F1C, "update.velk.example").value();
  constexpr size_t kAroundTheName = 17;
  firmware.Machine().traces.clear();
  gResolvedServerAddress = {};
  const EFI_STATUS status = DNS_ParseAnswer(query, query.size() - kAroundTheName, {data, size});
  if (status != EFI_SUCCESS && status != kDnsAnswerRejected) std::abort();
  if (status == kDnsAnswerRejected && gResolvedServerAddress != EFI_IPv4_ADDRESS{}) std::abort();
  return 0;
}
