// Telling the outside what the firmware is doing: traces on the debug console, and status codes.
#pragma once

#include <string_view>

#include "platform/print.h"
#include "platform/uefi/status_code.h"

void TraceList(std::string_view format, FormatArguments arguments);

// Formats as print.h describes and adds no line end. Uses no firmware service, so it is safe anywhere.
template <typename... Arguments>
void Trace(std::string_view format, const Arguments&... arguments) {
  TraceList(format, {FormatArgument::Of(arguments)...});
}

// Does nothing on a board without the status-code protocol.
void ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value);
