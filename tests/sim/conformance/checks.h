// Questions to the firmware, with the answers that the virtual board gives. They are put to the simulated firmware by a
// host test and to the real one by a driver, so the two cannot drift apart unnoticed.
//
// A check starts and ends at application priority, and leaves nothing installed or stored.
#pragma once

#include <string>
#include <vector>

#include "platform/print.h"

namespace conformance {

struct Check {
  const char* name;
  std::string (*ask)();
  const char* answer;
};

std::vector<Check> EventChecks();
std::vector<Check> ProtocolChecks();
std::vector<Check> VariableChecks();
std::vector<Check> HiiChecks();

inline std::vector<Check> AllChecks() {
  std::vector<Check> all;
  for (const auto& checks : {EventChecks(), ProtocolChecks(), VariableChecks(), HiiChecks()}) {
    all.insert(all.end(), checks.begin(), checks.end());
  }
  return all;
}

// What a check has seen so far, in order.
class Log {
 public:
  template <typename... Arguments>
  void Note(std::string_view format, const Arguments&... arguments) {
    if (!text_.empty()) text_ += "; ";
    text_ += FormatAscii(format, arguments...);
  }
  void Status(EFI_STATUS status) { Note("%r", status); }

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace conformance
