#include "platform/debug.h"

#include "platform/hardware.h"
#include "platform/services.h"

namespace {

// The console is read as UTF-8, so a text such as "41°C" arrives as the reader sees it on the screen; a half of a
// surrogate pair, which has no character of its own, becomes '?'.
struct DebugConsole final : TextSink {
  void Put(char16_t c) override {
    if (c >= 0xD800 && c <= 0xDFFF) c = u'?';
    if (c < 0x80) return Write(c);
    if (c < 0x800) {
      Write(0xC0 | c >> 6);
    } else {
      Write(0xE0 | c >> 12);
      Write(0x80 | (c >> 6 & 0x3F));
    }
    Write(0x80 | (c & 0x3F));
  }

 private:
  static void Write(unsigned byte) { hardware::WritePort8(hardware::kDebugConsolePort, static_cast<uint8_t>(byte)); }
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
