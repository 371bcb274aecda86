// The three full-screen pages outside the advanced setup: the front page, a launcher of five tiles whose order the
// user may change and which is kept in "FPLayoutOrder"; the boot-order page, which lists "BootOrder" with an icon for
// each device class and writes the order that the user drags into place; and the boot-now page, which boots the item
// picked. All three are built once when the graphical setup starts.
#pragma once

#include <optional>
#include <vector>

#include "gui/menu/menu_types.h"
#include "gui/pages/boot_device_class.h"

inline MENU_NODE* gFrontPage = nullptr;
inline MENU_NODE* gBootOrderPage = nullptr;
inline MENU_NODE* gBootNowPage = nullptr;

// The front page's tiles in the order that the user gave them: for each place, the index of its tile's record in the
// front-page table. Its size is the count of tiles. It stays after a save: the page keeps showing it, and a later drag
// and save must still find it.
inline TagList gFrontPageOrder;

// Where the front page's order is kept: one UINT16 record index for each tile, in display order.
inline constexpr CHAR16 kFrontPageOrderName[] = u"FPLayoutOrder";
inline constexpr EFI_GUID kFrontPageOrderGuid = Guid("4DB88A62-6721-47A0-9082-280B00323594");

// The size of "BootOrder" as the boot-order page read it; the edited order has as many bytes.
inline size_t gBootOrderPageSize = 0;

// The boot-order page's edited order, slot by slot as the working cache holds "BootOrder"; empty while the user has
// moved nothing.
std::vector<UINT16>& EditedBootOrder();

// Each run of the graphical setup builds them once. A page that cannot be built stays null.
void BuildFrontPage();
void BuildBootOrderPage();
void BuildBootNowPage();

// Fills the boot-order page's list from "BootOrder" afresh. EFI_NOT_FOUND without "BootOrder", EFI_OUT_OF_RESOURCES.
EFI_STATUS BuildBootOrderList();
// Lists the order as it is now, each time the page is opened.
void RefreshBootOrderList();

// Writes "FPLayoutOrder" when the front page holds an order; the order stays in memory.
void SaveFrontPageLayout();

// The boot item that an entry of the boot-now page boots; nothing for another item. The page leaves out items of
// hidden options, so an entry's place in the list is not its item.
std::optional<UINT16> BootNowEntryItemIndex(const MENU_ITEM& item);

// The front page's tiles.
void EnterSetupFromFrontPage(MENU_ITEM& item, const Value* data);
void QuitFromFrontPage(MENU_ITEM& item, const Value* data);
void LaunchShellFromFrontPage(MENU_ITEM& item, const Value* data);
void ShowBootOrderPage(MENU_ITEM& item, const Value* data);
void ShowBootNowPage(MENU_ITEM& item, const Value* data);

// The back buttons of the boot pages ask whether to leave, as Esc does there.
void ConfirmBootOrderLeave(MENU_ITEM& item, const Value* data);
void ConfirmBootNowLeave(MENU_ITEM& item, const Value* data);
