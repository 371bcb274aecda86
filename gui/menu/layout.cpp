#include "gui/menu/layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "gui/menu/tree.h"
#include "toolkit/core/screen_scale.h"

namespace {

struct IdRange {
  UINT32 first;
  UINT32 last;
  LayoutConversion conversion;
};

using enum LayoutConversion;

// Positions and sizes follow the screen; 402 to 404 may be negative. Every other listed id is copied at its width.
constexpr std::array kConversions = std::to_array<IdRange>({
    {301, 301, SignedHorizontal},
    {322, 322, SignedHorizontal},
    {333, 334, SignedHorizontal},
    {402, 404, SignedHorizontal},
    {302, 302, SignedVertical},
    {323, 323, SignedVertical},
    {303, 303, UnsignedHorizontal},
    {350, 351, UnsignedHorizontal},
    {362, 365, UnsignedHorizontal},
    {513, 513, UnsignedHorizontal},
    {527, 527, UnsignedHorizontal},
    {537, 537, UnsignedHorizontal},
    {304, 304, UnsignedVertical},
    {310, 310, UnsignedVertical},
    {512, 512, UnsignedVertical},
    {528, 528, UnsignedVertical},
    {538, 538, UnsignedVertical},
    {305, 306, Copy32},
    {314, 317, Copy32},
    {336, 347, Copy32},
    {389, 389, Copy32},
    {397, 397, Copy32},
    {407, 407, Copy32},
    {517, 518, Copy32},
    {1000, 1024, Copy32},
    {309, 309, CopyWhole},
    {313, 313, CopyWhole},
    {324, 324, CopyWhole},
    {326, 327, CopyWhole},
    {367, 368, CopyWhole},
    {370, 371, CopyWhole},
    {377, 379, CopyWhole},
    {381, 381, CopyWhole},
    {501, 510, CopyWhole},
    {514, 516, CopyWhole},
    {519, 526, CopyWhole},
    {529, 536, CopyWhole},
    {539, 548, CopyWhole},
    {559, 561, CopyWhole},
    {565, 571, CopyWhole},
    {573, 581, CopyWhole},
    {356, 361, CopyWhole},
    {387, 387, CopyWhole},
    {372, 373, Copy16},
    {375, 376, Copy16},
    {382, 386, Copy16},
    {549, 558, Copy16},
    {562, 564, Copy16},
    {582, 597, Copy16},
    {599, 605, Copy16},
    {312, 312, Copy8},
    {328, 332, Copy8},
    {335, 335, Copy8},
    {348, 349, Copy8},
    {352, 355, Copy8},
    {366, 366, Copy8},
    {388, 388, Copy8},
    {390, 395, Copy8},
    {398, 401, Copy8},
    {405, 406, Copy8},
    {408, 409, Copy8},
});

// Truncated toward zero; a product beyond the 32 bits (a large size on a large screen) stays at the limit rather than
// wrapping.
template <typename T>
T ScaledTo(double value, double factor) {
  const double product = std::trunc(value * factor);
  return static_cast<T>(std::clamp<double>(product, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

PropertyRecord Scaled(const PropertyRecord& row, float scale, bool is_signed) {
  const double factor = scale;
  if (is_signed) return {row.Id(), ScaledTo<int32_t>(row.AsInt(), factor)};
  return {row.Id(), ScaledTo<uint32_t>(row.AsUnsigned(), factor)};
}

std::optional<PropertyRecord> Convert(const PropertyRecord& row) {
  switch (ConversionOf(row.Id())) {
    case Skip: return std::nullopt;
    case SignedHorizontal: return Scaled(row, gHorizontalScale, true);
    case SignedVertical: return Scaled(row, gVerticalScale, true);
    case UnsignedHorizontal: return Scaled(row, gHorizontalScale, false);
    case UnsignedVertical: return Scaled(row, gVerticalScale, false);
    case Copy16: return PropertyRecord(row.Id(), static_cast<uint16_t>(row.AsUnsigned()));
    case Copy8: return PropertyRecord(row.Id(), static_cast<uint8_t>(row.AsUnsigned()));
    case Copy32:
    case CopyWhole: return row;
  }
  return std::nullopt;
}

}  // namespace

LayoutConversion ConversionOf(Property id) {
  const auto number = static_cast<UINT32>(id);
  for (const IdRange& range : kConversions) {
    if (number >= range.first && number <= range.last) return range.conversion;
  }
  return Skip;
}

void AppendProperty(std::vector<PropertyRecord>& list, const PropertyRecord& property) { list.push_back(property); }

void BuildPropertyList(std::vector<PropertyRecord>& list, PropertyRows first) {
  FreePropertyList(list);
  for (const LAYOUT_PROPERTY& row : first) {
    if (row.property.Id() == kEndOfRun) break;
    if (auto converted = Convert(row.property)) AppendProperty(list, *converted);
  }
}

void ApplyPropertyTable(MENU_NODE& node, PropertyRows table) {
  node.dirty = dirty::kValue;
  for (size_t i = 0; i < table.size() && table[i].node_key != 0; ++i) {
    if (table[i].node_key == node.node_key) {
      BuildPropertyList(node.properties, table.subspan(i));
      break;
    }
  }
  for (MENU_NODE* child = node.first_child; child; child = child->next) ApplyPropertyTable(*child, table);
}

void FreePropertyList(std::vector<PropertyRecord>& list) { list.clear(); }

EFI_STATUS RemovePageRecords(std::span<PAGE_RECORD> table, size_t& count, UINT32 own_id) {
  if (table.empty() || count == 0) return EFI_UNSUPPORTED;
  const auto rows = table.first(std::min(count, table.size()));
  const auto kept =
      std::remove_if(rows.begin(), rows.end(), [own_id](const PAGE_RECORD& row) { return row.own_id == own_id; });
  std::fill(kept, rows.end(), PAGE_RECORD{});
  // A table may end early with a zeroed row; what lies behind it is no page.
  count = std::find_if(rows.begin(), rows.end(), [](const PAGE_RECORD& row) { return row.own_id == 0; }) - rows.begin();
  return EFI_SUCCESS;
}

namespace {

// Whether `node` is `ancestor` or lies below it.
bool IsWithin(const MENU_NODE* node, const MENU_NODE& ancestor) {
  for (; node; node = node->parent) {
    if (node == &ancestor) return true;
  }
  return false;
}

}  // namespace

MENU_NODE* BuildPageNodes(std::vector<MENU_NODE>& nodes, std::span<const PAGE_RECORD> records, PropertyRows layout,
                          ChoosePageItem choose) {
  nodes = std::vector<MENU_NODE>(records.size());
  if (records.empty()) return nullptr;
  for (size_t i = 0; i < records.size(); ++i) {
    const PAGE_RECORD& record = records[i];
    MENU_NODE& node = nodes[i];
    PageItemChoice choice = choose(record);
    auto* item = new MENU_ITEM{.category = ItemCategory::Graphical, .subtype = choice.subtype};
    item->data = choice.data ? std::move(choice.data) : std::make_unique<ITEM_DATA>();
    item->data->text_or_value = record.text;
    item->data->on_activate = record.callback;
    node.item = item;
    node.interactive = record.callback != nullptr;
    node.value_type = record.value_type;
    node.widget_kind = record.widget_kind;
    node.node_key = record.node_key;
    node.record_id = record.own_id;
    node.dirty = dirty::kValue;
  }
  for (size_t i = 1; i < records.size(); ++i) {
    const auto parent = std::find_if(records.begin(), records.end(),
                                     [&](const PAGE_RECORD& row) { return row.own_id == records[i].parent_id; });
    if (parent == records.end()) continue;
    // A row placed under itself or under one of its own rows would close a loop that every walk of the tree follows.
    MENU_NODE& parent_node = nodes[parent - records.begin()];
    if (!IsWithin(&parent_node, nodes[i])) AppendChildNode(parent_node, nodes[i]);
  }
  ApplyPropertyTable(nodes[0], layout);
  return &nodes[0];
}
