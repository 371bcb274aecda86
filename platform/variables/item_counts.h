// The variables in which the front end tells the board's forms how many items its run-time lists have.
// All are volatile and hidden from operating systems.
#pragma once

#include "platform/uefi/hii.h"

// UINT16 each.
inline constexpr CHAR16 kBootOptionCountName[] = u"BootManager";
inline constexpr EFI_GUID kBootManagerGuid = Guid("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2");
inline constexpr CHAR16 kBootItemCountName[] = u"BootNowCount";
inline constexpr EFI_GUID kBootItemCountGuid = Guid("052E6EB0-F240-42C5-8309-45874545C6B4");
inline constexpr CHAR16 kDriverOptionCountName[] = u"DriverManager";
inline constexpr EFI_GUID kDriverManagerGuid = Guid("C0B4FB05-15E5-4588-9FE9-B3D39C067715");

// UINT16 each, under the GUID of the legacy order itself.
inline constexpr CHAR16 kLegacyGroupCountName[] = u"LegacyDev";
inline constexpr CHAR16 kLegacyGroupName[] = u"LegacyGroup";

// UINT64 each.
inline constexpr CHAR16 kDynamicPageCountName[] = u"DynamicPageCount";
inline constexpr EFI_GUID kDynamicPageCountGuid = Guid("B63BF800-F267-4F55-9217-E97FB3B69846");
inline constexpr CHAR16 kHealthControllerCountName[] = u"DrvHealthCtrlCnt";
inline constexpr EFI_GUID kHealthControllerCountGuid = Guid("58279C2D-FB19-466E-B42E-CD437016DC25");

// The number of drives, followed by the state of the one that the hard-disk security page shows.
inline constexpr CHAR16 kHddSecurityName[] = u"IDESecDev";
inline constexpr EFI_GUID kHddSecurityGuid = Guid("3DD0DE67-02D7-4129-914A-9F377CC34B0D");
inline constexpr size_t kHddSecuritySize = 144;

// The items that drivers ask the setup to list, in the variable at var::kNotifyItems: a UINT16 count, then one of these
// for each item.
#pragma pack(push, 1)
struct NOTIFY_ITEM_ENTRY {
  UINT64 package;  // The HII handle of the item's texts.
  EFI_STRING_ID prompt_id;
  EFI_STRING_ID help_id;
};
#pragma pack(pop)
static_assert(sizeof(NOTIFY_ITEM_ENTRY) == 12);
