#include "platform/debug.h"

#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/text.h"

namespace {

struct DebugConsole final : TextSink {
  void Put(char16_t c) override { hardware::WritePort8(hardware::kDebugConsolePort, static_cast<uint8_t>(Narrow(c))); }
};

}  // namespace

void TraceList(std::string_view format, FormatArguments arguments) {
  DebugConsole console;
  FormatTo(console, format, arguments);
}

void ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value) {
  if (auto* protocol = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>())
    protocol->ReportStatusCode(type, value, 0, nullptr, nullptr);
}
