// Writes what the front end and the board read from the flash image about the setup: the setup data and the two
// default stores.
//
//   make_setup_data <setup data> <standard defaults> <manufacturing defaults>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "board/settings/factory_settings.h"
#include "board/settings/variable_table.h"
#include "board/setup_forms/setup.forms.h"
#include "engine/forms/form_package.h"
#include "engine/forms/formset_parser.h"
#include "engine/setup_data_blob.h"
#include "engine/variables/nvar_store.h"
#include "platform/print.h"

namespace {

// Ends the program with a failure status, so callers need no path for going on after it.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "make_setup_data: %s\n", message.c_str());
  std::exit(EXIT_FAILURE);
}

// The plain flag is added to whatever flags the table gives, for listed and reserved variables
// alike.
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

// A variable's index is its position in this list, so gaps in the table are filled. Entries with
// the indexes 0 and 3 give entry 0, Reserved1, Reserved2 and entry 3.
std::deque<VARIABLE_INFO> MakeVariableList() {
  std::deque<VARIABLE_INFO> list;
  const auto pad_to = [&list](size_t count) {
    while (list.size() < count) list.push_back(Reserved(list.size()));
  };
  for (const board::ListedVariable& listed : board::kVariableTable) {
    // Catches a repeated index as well: after index 3 the list holds four entries, and another 3
    // is below that.
    if (listed.index < list.size()) Fail(FormatAscii("%s is out of order in the variable table", listed.name));
    pad_to(listed.index);
    list.push_back(Describe(listed));
  }
  // Adds nothing if the table already reaches the minimum.
  pad_to(kMinimumVariableCount);
  return list;
}

// What a form package cannot say.
void ApplyControlNotes(CONTROL_INFO& control) {
  const auto note =
      std::ranges::find(board::forms::kControlNotes, control.opcode_offset, &board::forms::ControlNote::opcode_offset);
  if (note == board::forms::kControlNotes.end()) return;
  // The number of zero bits below the mask is the shift that brings a value into its field: with a
  // mask of 0x30, a value of 2 would become 0x20. The value has to fit the mask, since it is not
  // cut to it.
  control.flags |= note->access_class << std::countr_zero(CONTROL_FLAG_ACCESS);
  control.flags |= note->refresh_interval << std::countr_zero(CONTROL_FLAG_REFRESH_INTERVAL);
}

// Favourites and templates tell the controls of a form apart by their keys.
void CheckKeys(const PAGE_INFO& page) {
  std::set<UINT16> keys;
  for (const ControlPtr& control : page.controls) {
    // Controls with the opcode offset 0 are passed over before their key is entered, so they
    // neither clash nor cause a clash. For the others, insert reports false when the key is
    // already there.
    if (control->opcode_offset == 0 || keys.insert(control->key).second) continue;
    Fail(FormatAscii("two controls of form %d have the key %d", page.form_id, control->key));
  }
}

// A form's store takes over the listed variable of its name, but the table knows better how that is accessed.
void CheckAndRestoreVariables(std::deque<VARIABLE_INFO>& variables) {
  // Indexing by the table's own index works because MakeVariableList put each listed variable at
  // that position.
  for (const board::ListedVariable& listed : board::kVariableTable) {
    VARIABLE_INFO& info = variables[listed.index];
    // A listed size of 0 makes no demand on the forms. The comparison has to come before the size
    // is overwritten below.
    if (listed.size != 0 && info.size != listed.size) Fail(FormatAscii("the forms give %s another size", listed.name));
    const VARIABLE_INFO described = Describe(listed);
    info.flags = described.flags;
    info.size = described.size;
  }
}

// Needs the variable list and the top page in place, as the parse works on the former and the link
// to the forms goes on the latter.
void AddBoardForms(SETUP_DATA& data) {
  const auto package = std::make_shared<const Buffer>(ToBuffer(board::forms::kFormPackage));
  const auto [status, pages] = ParseFormset({.hii_handle = &data, .package = package}, data);  // Any handle but null.
  // A parse that succeeds without yielding a page is refused too, since the first page becomes the
  // destination of the top page's link.
  if (EFI_ERROR(status) || pages.empty()) Fail(FormatAscii("the board's forms do not parse: %r", status));
  data.formsets.back().package_length = package->size();
  CheckAndRestoreVariables(data.variables);
  for (const PageId id : pages) {
    CheckKeys(data.pages[id]);
    // Notes are matched by opcode offset alone, so they are applied to the pages of this one
    // package and not to all pages in the data.
    for (const ControlPtr& control : data.pages[id].controls) ApplyControlNotes(*control);
  }
  // The merge makes up the opcode of this entry, as the first link of a form set.
  data.pages[kTopPage].controls.push_back(
      std::make_shared<CONTROL_INFO>(CONTROL_INFO{.hii_handle = &data,
                                                  .type = CONTROL_TYPE_SUBMENU,
                                                  .flags = CONTROL_FLAG_USABLE,
                                                  .destination = pages.front(),
                                                  .opcode_offset = kFormsetOffset + sizeof(EFI_IFR_FORM_SET)}));
}

SETUP_DATA MakeSetupData() {
  constexpr EFI_GUID kTopFormsetGuid = Guid("9D2E7A41-5B60-4C83-8F17-E6A4C03B52D9");
  // The top form set appears twice under one GUID, as the data's top_formset_guid and as the first
  // form set record.
  SETUP_DATA data{.top_formset_guid = kTopFormsetGuid,
                  .variables = MakeVariableList(),
                  .pages = {PAGE_INFO{.id = kTopPage}},
                  .formsets = {FORMSET_RECORD{.guid = kTopFormsetGuid}},
                  .special_variables = {std::begin(board::kSpecialVariables), std::end(board::kSpecialVariables)}};
  AddBoardForms(data);
  return data;
}

Buffer NvarRecord(std::u16string_view name, const EFI_GUID& guid, Bytes value) {
  // The body is the GUID, the name in ASCII with its closing zero, then the value. The attributes
  // below describe this layout and have to change with it. A name of five letters and a value of
  // 100 bytes make 16 + 6 + 100 = 122 bytes.
  const Buffer body = ByteWriter().Write(guid).Asciiz(Narrow(name)).Append(value).Finish();
  // The size counts the header as well as the body and is held in 16 bits, so a record has to stay
  // below 64 KiB.
  const NVAR_RECORD_HEADER header{.signature = kNvarSignature,
                                  .size = static_cast<UINT16>(sizeof(header) + body.size()),
                                  .next = {0xFF, 0xFF, 0xFF},
                                  .attributes = kNvarLive | kNvarGuidInRecord | kNvarAsciiName};
  return ByteWriter().Write(header).Append(body).Finish();
}

// The records follow one another without padding. Both default stores hold the same five variables
// in the same order and differ only in their values.
Buffer MakeDefaultStore(const board::SettingsSet& settings) {
  return ByteWriter()
      .Append(NvarRecord(kSetupVariableName, kSetupVariableGuid, BytesOf(settings.setup)))
      .Append(NvarRecord(kEngineSettingsName, kEngineSettingsGuid, BytesOf(settings.engine)))
      .Append(NvarRecord(board::kBoardVariableName, board::kBoardVariableGuid, BytesOf(settings.board)))
      .Append(NvarRecord(kFanSettingsName, kFanSettingsGuid, BytesOf(settings.fans)))
      .Append(NvarRecord(kOverclockSettingsName, kOverclockSettingsGuid, BytesOf(settings.overclock)))
      .Finish();
}

void WriteFile(const char* path, Bytes content) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(content.data()), content.size());
  // A failed open or write leaves the stream in a failed state, and the flush brings out errors of
  // bytes still buffered, so this one test covers all three. The path is a narrow string and takes
  // %a, where the UTF-16 names above take %s.
  if (!file.flush()) Fail(FormatAscii("cannot write %a", path));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("expected the paths of the setup data, the standard defaults and the manufacturing defaults");
  // The data is built and checked before WriteFile opens its path, so a failed check leaves an
  // existing output file as it was.
  WriteFile(argv[1], SerializeSetupData(MakeSetupData()));
  WriteFile(argv[2], MakeDefaultStore(board::kStandardSettings));
  WriteFile(argv[3], MakeDefaultStore(board::kManufacturingSettings));
}
