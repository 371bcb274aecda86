// From the static tables of a page to its nodes: the page records make the tree, the layout rows the properties of
// each node, scaled to the screen.
#pragma once

#include <span>
#include <vector>

#include "gui/menu/menu_types.h"

using PropertyRows = std::span<const LAYOUT_PROPERTY>;

// How a layout value is converted. Ids that have none are not copied.
enum class LayoutConversion {
  Skip,
  SignedHorizontal,  // Multiplied by the scale and truncated toward zero.
  SignedVertical,
  UnsignedHorizontal,
  UnsignedVertical,
  Copy32,
  Copy16,
  Copy8,
  CopyWhole,  // A GUID, a text or data, as it stands.
};
LayoutConversion ConversionOf(Property id);

void AppendProperty(std::vector<PropertyRecord>& list, const PropertyRecord& property);
// Replaces `list` with the converted rows from `first` up to the end of its run.
void BuildPropertyList(std::vector<PropertyRecord>& list, PropertyRows first);
// Gives `node` and its descendants dirty level 4 and, where the table has a run for their key, its properties.
void ApplyPropertyTable(MENU_NODE& node, PropertyRows table);
void FreePropertyList(std::vector<PropertyRecord>& list);

// Removes every row of `table` with that own id; the rows behind move up and those left over are zeroed. `count`
// becomes the number of real rows. EFI_UNSUPPORTED for an empty table or a count of 0.
EFI_STATUS RemovePageRecords(std::span<PAGE_RECORD> table, size_t& count, UINT32 own_id);

// The page builders' common steps: one node for each of the first `count` records with an item of category 4097
// whose subtype and data the page chooses, linked under the first record with the parent's own id, and the layout
// applied. `nodes` keeps the nodes; the result is the root, null for no records.
struct PageItemChoice {
  ItemSubtype subtype;
  std::unique_ptr<ITEM_DATA> data;  // Null makes a plain ITEM_DATA.
};
using ChoosePageItem = PageItemChoice (*)(const PAGE_RECORD& record);
MENU_NODE* BuildPageNodes(std::vector<MENU_NODE>& nodes, std::span<const PAGE_RECORD> records, PropertyRows layout,
                          ChoosePageItem choose);
