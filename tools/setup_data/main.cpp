// Writes what the front end and the board read from the flash image about the setup: the setup data and the two
// default stores.
//
//   make_setup_data <setup data> <standard defaults> <manufacturing defaults>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "board/settings/factory_settings.h"
#include "board/settings/variable_table.h"
#include "engine/setup_data_blob.h"
#include "engine/variables/nvar_store.h"
#include "platform/print.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "make_setup_data: %s\n", message.c_str());
  std::exit(EXIT_FAILURE);
}

VARIABLE_INFO Describe(const board::ListedVariable& listed) {
  VARIABLE_INFO info{.guid = listed.guid,
                     .attributes = listed.attributes,
                     .key = listed.key,
                     .flags = listed.flags | VARIABLE_FLAG_PLAIN,
                     .size = listed.size};
  SetFieldText(info.name, listed.name);
  return info;
}

VARIABLE_INFO Reserved(VariableIndex index) {
  const std::u16string name = Format(u"Reserved%d", index);
  return Describe({index, name.c_str(), board::kReservedVariableGuid, kVolatileBootTime, 0, VARIABLE_FLAG_READ_ONLY});
}

std::deque<VARIABLE_INFO> MakeVariableList() {
  std::deque<VARIABLE_INFO> list;
  const auto pad_to = [&list](size_t count) {
    while (list.size() < count) list.push_back(Reserved(list.size()));
  };
  for (const board::ListedVariable& listed : board::kVariableTable) {
    if (listed.index < list.size()) Fail(FormatAscii("%s is out of order in the variable table", listed.name));
    pad_to(listed.index);
    list.push_back(Describe(listed));
  }
  pad_to(kMinimumVariableCount);
  return list;
}

SETUP_DATA MakeSetupData() {
  constexpr EFI_GUID kTopFormsetGuid = Guid("9D2E7A41-5B60-4C83-8F17-E6A4C03B52D9");
  return {.top_formset_guid = kTopFormsetGuid,
          .variables = MakeVariableList(),
          .pages = {PAGE_INFO{.id = kTopPage}},
          .formsets = {FORMSET_RECORD{.guid = kTopFormsetGuid}}};
}

Buffer NvarRecord(std::u16string_view name, const EFI_GUID& guid, Bytes value) {
  const Buffer body = ByteWriter().Write(guid).Asciiz(Narrow(name)).Append(value).Finish();
  const NVAR_RECORD_HEADER header{.signature = kNvarSignature,
                                  .size = static_cast<UINT16>(sizeof(header) + body.size()),
                                  .next = {0xFF, 0xFF, 0xFF},
                                  .attributes = kNvarLive | kNvarGuidInRecord | kNvarAsciiName};
  return ByteWriter().Write(header).Append(body).Finish();
}

Buffer MakeDefaultStore(const board::SettingsSet& settings) {
  return ByteWriter()
      .Append(NvarRecord(kSetupVariableName, kSetupVariableGuid, BytesOf(settings.setup)))
      .Append(NvarRecord(kEngineSettingsName, kEngineSettingsGuid, BytesOf(settings.engine)))
      .Finish();
}

void WriteFile(const char* path, Bytes content) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(content.data()), content.size());
  if (!file.flush()) Fail(FormatAscii("cannot write %a", path));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("expected the paths of the setup data, the standard defaults and the manufacturing defaults");
  WriteFile(argv[1], SerializeSetupData(MakeSetupData()));
  WriteFile(argv[2], MakeDefaultStore(board::kStandardSettings));
  WriteFile(argv[3], MakeDefaultStore(board::kManufacturingSettings));
}
