#include "engine/setup_data_blob.h"

namespace {

// Every offset counts from the start of the blob.
struct SETUP_DATA_HEADER {
  UINT8 unused_0[0x14];
  EFI_GUID top_formset_guid;
  UINT32 unused_24;
  UINT32 screen_info;
  UINT32 page_list;          // A list whose offsets count from the start of the blob.
  UINT32 control_area;       // Pages name their controls by offsets into it.
  UINT32 variable_list;      // A list whose offsets count from its own start.
  UINT32 formset_sizes;      // Runs up to the next table, and starts with the second form set.
  UINT32 special_variables;  // Ends with a record whose GUID is zero.
  UINT32 formset_list;       // A list whose first offset, from its own start, leads to all the records.
};
static_assert(sizeof(SETUP_DATA_HEADER) == 0x44 && offsetof(SETUP_DATA_HEADER, screen_info) == 0x28);

// Followed by the offsets of its controls.
struct StoredPage {
  UINT64 hii_handle;
  UINT16 formset_index;
  UINT16 form_id;
  UINT16 unused_12;
  UINT16 title_id;
  UINT16 id;
  UINT16 parent_id;
  UINT32 flags;
  UINT32 unused_24;
  UINT32 control_count;
};
static_assert(sizeof(StoredPage) == 32 && offsetof(StoredPage, flags) == 20);

// Followed by the manufacturing default, the standard default, and an id and a value for each Default opcode.
struct StoredControl {
  UINT64 hii_handle;
  UINT32 variable;
  UINT16 question_id;
  UINT16 device_path_id;
  UINT8 default_count;
  UINT8 unused_17;
  UINT16 ref_question_id;
  UINT16 type;
  UINT16 page_id;
  UINT16 destination;
  UINT16 scratch_offset;
  UINT32 flags;
  UINT16 help_id;
  UINT16 sub_key;
  UINT16 key;
  UINT16 unused_38;
  UINT64 opcode_offset;      // From the start of the form package.
  INT64 condition_distance;  // From the opcode; 0 when there is no condition.
  UINT16 default_width;
  UINT16 default_width_again;
  UINT16 prompt_id;
  UINT16 unused_62;
};
static_assert(sizeof(StoredControl) == 64 && offsetof(StoredControl, flags) == 28);
static_assert(offsetof(StoredControl, opcode_offset) == 40 && offsetof(StoredControl, default_width) == 56);

struct StoredFormset {
  EFI_GUID guid;
  UINT16 class_id;
  UINT16 subclass_id;
};
static_assert(sizeof(StoredFormset) == 20);

struct StoredFormsetSize {
  UINT32 package_length;
  UINT32 unused;
};
static_assert(sizeof(StoredFormsetSize) == 8);

constexpr UINT16 kControlTypeMask = 0x0FFF;
constexpr UINT32 kPackageLengthMask = 0xFFFFFF;
constexpr size_t kControlAlignment = 8;

EFI_HII_HANDLE LoadHandle(UINT64 stored) { return stored != 0 ? kPlaceholderHandle : nullptr; }
UINT64 StoreHandle(EFI_HII_HANDLE handle) { return handle != nullptr; }

// One reader serves all tables, so that a fault in any of them spoils the whole.
class BlobParser {
 public:
  explicit BlobParser(Bytes blob) : in_(blob), header_(in_.Read<SETUP_DATA_HEADER>()) {}

  std::optional<SETUP_DATA> Parse() {
    SETUP_DATA data{.top_formset_guid = header_.top_formset_guid, .screen = At<SETUP_SCREEN_INFO>(header_.screen_info)};
    for (const size_t offset : List(header_.variable_list)) {
      data.variables.push_back(Variable(header_.variable_list + offset));
    }
    for (const size_t offset : List(header_.page_list)) data.pages.push_back(Page(offset));
    data.formsets = Formsets();
    data.special_variables = SpecialVariables();
    if (!in_.Ok()) return std::nullopt;
    return data;
  }

 private:
  template <typename T>
  T At(size_t offset) {
    in_.Seek(offset);
    return in_.Read<T>();
  }

  std::vector<UINT32> Offsets(size_t count) { return ReadArray<UINT32>(in_.Take(count * sizeof(UINT32))); }
  std::vector<UINT32> List(size_t offset) { return Offsets(At<UINT32>(offset)); }

  VARIABLE_INFO Variable(size_t offset) {
    auto info = At<VARIABLE_INFO>(offset);
    info.name[std::size(info.name) - 1] = 0;
    return info;
  }

  PAGE_INFO Page(size_t offset) {
    const auto stored = At<StoredPage>(offset);
    PAGE_INFO page{.hii_handle = LoadHandle(stored.hii_handle),
                   .formset_index = stored.formset_index,
                   .form_id = stored.form_id,
                   .title_id = stored.title_id,
                   .id = stored.id,
                   .parent_id = stored.parent_id,
                   .flags = stored.flags};
    for (const size_t control : Offsets(stored.control_count)) {
      page.controls.push_back(std::make_shared<CONTROL_INFO>(Control(header_.control_area + control)));
    }
    return page;
  }

  CONTROL_INFO Control(size_t offset) {
    const auto stored = At<StoredControl>(offset);
    const UINT64 condition_offset = stored.condition_distance ? stored.opcode_offset + stored.condition_distance : 0;
    if (stored.opcode_offset > kPackageLengthMask || condition_offset > kPackageLengthMask) in_.Fail();
    CONTROL_INFO control{.hii_handle = LoadHandle(stored.hii_handle),
                         .type = static_cast<CONTROL_TYPE>(stored.type & kControlTypeMask),
                         .flags = stored.flags,
                         .variable = stored.variable,
                         .question_id = stored.question_id,
                         .page_id = stored.page_id,
                         .destination = stored.destination,
                         .ref_question_id = stored.ref_question_id,
                         .prompt_id = stored.prompt_id,
                         .help_id = stored.help_id,
                         .device_path_id = stored.device_path_id,
                         .key = stored.key,
                         .sub_key = stored.sub_key,
                         .scratch_offset = stored.scratch_offset,
                         .opcode_offset = static_cast<UINT32>(stored.opcode_offset),
                         .condition_offset = static_cast<UINT32>(condition_offset),
                         .manufacturing_default = ToBuffer(in_.Take(stored.default_width)),
                         .standard_default = ToBuffer(in_.Take(stored.default_width))};
    for (size_t i = 0; i < stored.default_count; ++i) {
      control.defaults.push_back({in_.U16(), ToBuffer(in_.Take(stored.default_width))});
    }
    return control;
  }

  std::deque<FORMSET_RECORD> Formsets() {
    const auto offsets = List(header_.formset_list);
    if (offsets.empty()) return {};
    in_.Seek(size_t{header_.formset_list} + offsets[0]);
    std::deque<FORMSET_RECORD> formsets;
    for (const auto& stored : ReadArray<StoredFormset>(in_.Take(offsets.size() * sizeof(StoredFormset)))) {
      formsets.push_back({stored.guid, stored.class_id, stored.subclass_id});
    }

    in_.Seek(header_.formset_sizes);
    const auto sizes = ReadArray<StoredFormsetSize>(in_.Take(header_.special_variables - header_.formset_sizes));
    for (size_t i = 0; i < sizes.size() && i + 1 < formsets.size(); ++i) {
      formsets[i + 1].package_length = sizes[i].package_length & kPackageLengthMask;
    }
    return formsets;
  }

  std::vector<SPECIAL_VARIABLE> SpecialVariables() {
    std::vector<SPECIAL_VARIABLE> list;
    in_.Seek(header_.special_variables);
    for (auto entry = in_.Read<SPECIAL_VARIABLE>(); entry.guid != EFI_GUID{}; entry = in_.Read<SPECIAL_VARIABLE>()) {
      list.push_back(entry);
    }
    return list;
  }

  ByteReader in_;
  const SETUP_DATA_HEADER header_;
};

// A count, the offsets and the records. The offsets count from `lead` bytes before the list.
Buffer SerializeList(const std::vector<Buffer>& records, size_t lead = 0) {
  ByteWriter out;
  out.U32(records.size());
  size_t offset = lead + (1 + records.size()) * sizeof(UINT32);
  for (const Buffer& record : records) {
    out.U32(offset);
    offset += record.size();
  }
  for (const Buffer& record : records) out.Append(record);
  return out.Finish();
}

Buffer Resized(Buffer value, size_t size) {
  value.resize(size);
  return value;
}

// Returns the control's offset in the area.
UINT32 AppendControl(ByteWriter& area, const CONTROL_INFO& control) {
  const UINT32 offset = area.Size();
  const UINT16 width = control.DefaultWidth();
  const UINT8 default_count = std::min<size_t>(control.defaults.size(), UINT8_MAX);
  area.Write(StoredControl{
      .hii_handle = StoreHandle(control.hii_handle),
      .variable = control.variable,
      .question_id = control.question_id,
      .device_path_id = control.device_path_id,
      .default_count = default_count,
      .ref_question_id = control.ref_question_id,
      .type = control.type,
      .page_id = control.page_id,
      .destination = control.destination,
      .scratch_offset = control.scratch_offset,
      .flags = control.flags,
      .help_id = control.help_id,
      .sub_key = control.sub_key,
      .key = control.key,
      .opcode_offset = control.opcode_offset,
      .condition_distance = control.condition_offset ? INT64{control.condition_offset} - control.opcode_offset : 0,
      .default_width = width,
      .default_width_again = width,
      .prompt_id = control.prompt_id});
  area.Append(Resized(control.manufacturing_default, width)).Append(control.standard_default);
  for (const auto& [id, value] : std::span(control.defaults).first(default_count)) {
    area.U16(id).Append(Resized(value, width));
  }
  while (area.Size() % kControlAlignment != 0) area.U8(0);
  return offset;
}

Buffer SerializePage(const PAGE_INFO& page, ByteWriter& control_area) {
  ByteWriter out;
  out.Write(StoredPage{.hii_handle = StoreHandle(page.hii_handle),
                       .formset_index = page.formset_index,
                       .form_id = page.form_id,
                       .title_id = page.title_id,
                       .id = page.id,
                       .parent_id = page.parent_id,
                       .flags = page.flags,
                       .control_count = static_cast<UINT32>(page.controls.size())});
  for (const ControlPtr& control : page.controls) out.U32(AppendControl(control_area, *control));
  return out.Finish();
}

Buffer SerializeFormsetList(const std::deque<FORMSET_RECORD>& formsets) {
  std::vector<Buffer> records;
  for (const FORMSET_RECORD& formset : formsets) {
    records.push_back(ToBuffer(BytesOf(StoredFormset{formset.guid, formset.class_id, formset.subclass_id})));
  }
  return SerializeList(records);
}

Buffer SerializeFormsetSizes(const std::deque<FORMSET_RECORD>& formsets) {
  ByteWriter out;
  for (size_t i = 1; i < formsets.size(); ++i) out.Write(StoredFormsetSize{formsets[i].package_length});
  return out.Finish();
}

}  // namespace

std::optional<SETUP_DATA> ParseSetupData(Bytes blob) { return BlobParser(blob).Parse(); }

Buffer SerializeVariableList(const std::deque<VARIABLE_INFO>& variables) {
  std::vector<Buffer> records;
  for (const VARIABLE_INFO& info : variables) records.push_back(ToBuffer(BytesOf(info)));
  return SerializeList(records);
}

Buffer SerializeSetupData(const SETUP_DATA& data) {
  ByteWriter control_area;
  std::vector<Buffer> pages;
  for (const PAGE_INFO& page : data.pages) pages.push_back(SerializePage(page, control_area));

  // The handles of this run mean nothing to the next.
  auto variables = data.variables;
  for (VARIABLE_INFO& info : variables) info.hii_handle = nullptr;

  SETUP_DATA_HEADER header{.top_formset_guid = data.top_formset_guid};
  ByteWriter out;
  out.Write(header);
  const auto place = [&out](Bytes table) -> UINT32 { return out.Append(table).Size() - table.size(); };
  header.screen_info = place(BytesOf(data.screen));
  header.control_area = place(control_area.Finish());
  header.page_list = place(SerializeList(pages, out.Size()));
  header.variable_list = place(SerializeVariableList(variables));
  header.formset_sizes = place(SerializeFormsetSizes(data.formsets));
  header.special_variables = place(ElementBytes(data.special_variables));
  out.Write(SPECIAL_VARIABLE{});
  header.formset_list = place(SerializeFormsetList(data.formsets));

  Buffer blob = out.Finish();
  CopyBytes(blob, BytesOf(header));
  return blob;
}
