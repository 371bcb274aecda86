// Variables.
#include "platform/variables.h"

#include "platform/services.h"
#include "tests/sim/conformance/checks.h"

namespace conformance {
namespace {

constexpr EFI_GUID kVendor = Guid("4A19C8F6-73D0-4B25-A6E9-1D5F82B7C03E");

EFI_STATUS Write(const CHAR16* name, UINT32 attributes, std::string_view value) {
  return WriteVariable(name, kVendor, attributes, ElementBytes(value));
}

void NoteRead(Log& log, const CHAR16* name, UINTN size = 8) {
  char value[8] = {};
  UINT32 attributes = 0;
  const EFI_STATUS status = gRT->GetVariable(name, &kVendor, &attributes, &size, value);
  log.Note("%r '%a' size %d attributes %d", status, value, size, attributes);
}

std::string ReadingAndAppending() {
  Log log;
  NoteRead(log, u"A");
  Write(u"A", kStoredRuntime, "ab");
  Write(u"A", kStoredRuntime | EFI_VARIABLE_APPEND_WRITE, "c");
  Write(u"A", kStoredRuntime | EFI_VARIABLE_APPEND_WRITE, "");
  NoteRead(log, u"A");
  NoteRead(log, u"A", 2);
  DeleteVariable(u"A", kVendor);
  return log.Text();
}

std::string RefusedWrites() {
  Log log;
  log.Status(Write(u"", kStoredRuntime, "a"));
  log.Status(Write(u"A", EFI_VARIABLE_RUNTIME_ACCESS, "a"));
  log.Status(Write(u"A", EFI_VARIABLE_NON_VOLATILE, "a"));
  Write(u"A", kStoredRuntime, "old");
  log.Status(Write(u"A", kStoredBootTime, "new"));
  NoteRead(log, u"A");
  DeleteVariable(u"A", kVendor);
  return log.Text();
}

std::string Deleting() {
  Log log;
  log.Status(Write(u"A", kStoredRuntime, ""));
  for (const auto& [attributes, value] : {std::pair(kStoredRuntime, ""), {kVolatileBootTime, ""}, {0, "ignored"}}) {
    Write(u"A", kStoredRuntime, "a");
    const EFI_STATUS status = Write(u"A", attributes, value);
    log.Note("%r %a", status, ReadVariable(u"A", kVendor) ? "kept" : "gone");
  }
  return log.Text();
}

std::string LargestValue() {
  // With a name of one character.
  constexpr size_t kLargestStored = 33'728;
  constexpr size_t kLargestVolatile = 262'080;
  Log log;
  const auto write = [&](UINT32 attributes, size_t size) {
    log.Status(WriteVariable(u"A", kVendor, attributes, Buffer(size)));
    DeleteVariable(u"A", kVendor);
  };
  write(kStoredRuntime, kLargestStored + 1);
  write(kStoredRuntime, kLargestStored);
  write(kVolatileBootTime, kLargestVolatile + 1);
  write(kVolatileBootTime, kLargestVolatile / 2);  // The largest would need the whole store.
  return log.Text();
}

std::string Enumeration() {
  Log log;
  for (const CHAR16* name : {u"Changed", u"Rewritten", u"Untouched"}) Write(name, kStoredRuntime, "a");
  Write(u"Volatile", kVolatileBootTime, "a");
  Write(u"Changed", kStoredRuntime, "b");
  Write(u"Rewritten", kStoredRuntime, "a");
  for (const std::u16string& name : ListVariables(kVendor)) {
    log.Note("%s", name);
    DeleteVariable(name.c_str(), kVendor);
  }
  CHAR16 deleted[64] = u"Changed";
  UINTN size = sizeof(deleted);
  EFI_GUID guid = kVendor;
  log.Status(gRT->GetNextVariableName(&size, deleted, &guid));
  return log.Text();
}

}  // namespace

std::vector<Check> VariableChecks() {
  return {
      {"ReadingAndAppending", ReadingAndAppending,
       "Not Found '' size 8 attributes 0; Success 'abc' size 3 attributes 7; Buffer Too Small '' size 3 attributes 7"},
      {"RefusedWrites", RefusedWrites,
       "Invalid Parameter; Invalid Parameter; Invalid Parameter; Invalid Parameter; Success 'old' size 3 attributes 7"},
      {"Deleting", Deleting, "Not Found; Success gone; Invalid Parameter kept; Success gone"},
      {"LargestValue", LargestValue, "Invalid Parameter; Success; Invalid Parameter; Success"},
      {"Enumeration", Enumeration, "Volatile; Rewritten; Untouched; Changed; Invalid Parameter"},
  };
}

}  // namespace conformance
